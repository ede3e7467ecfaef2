/*
 * Prints stored applanation curves in two layouts: up to four laid over each other in one chart
 * with legends below, or one small chart per measurement in a grid, left eyes before right. Both
 * draw each chart into the frame's shared picture buffer and then put that picture on the page,
 * while text goes to the page directly. The buffer is resized and redrawn for each picture, so it
 * must reach the page before the next one is begun.
 */
#include "reports/ResultsReports.h"

#include "charting/Canvas.h"
#include "charting/ChartFrame.h"
#include "charting/ChartText.h"
#include "charting/Series.h"
#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "core/Numbers.h"
#include "reports/PageFrame.h"
#include "reports/ReportPage.h"
#include "reports/ReportValues.h"
#include "reports/WaveformPicture.h"
#include "reports/WaveformReport.h"

#include <algorithm>

namespace reports {

// Indexed by a measurement's place in colorList, the same index that chooses where its legend
// stands.
const std::int32_t OverlayColors[4] = {255, 65280, 0xFF0000, 0xFF40C0};

namespace {

// The values are matched to the fields by position, so this order must follow the declaration of
// ResultValues. WS is filled from QualityIndex. Every field gets a value, so a zero is printed as
// a number and not left blank.
ResultValues valuesOf(const analysis::MeasureSummary& m) {
    return {double(m.IOPg), double(m.IOPcc), double(m.CH), double(m.CRF), double(m.QualityIndex), double(m.CCTAvg)};
}

// The applanation curve of a stored text; pieces after the 400th are left out.
analysis::Curve applanationCurve(QByteArrayView text) {
    qsizetype cut = text.size();
    std::size_t commas = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == ',' && ++commas == analysis::kSampleCount) {
            // This comma ends the last piece wanted, and the cut falls just before it. A text with
            // fewer commas is passed on whole.
            cut = i;
            break;
        }
    analysis::Curve curve;
    CurveFromText(text.first(cut), curve);
    return curve;
}

QString dateAndTime(const QDateTime& when) {
    return app::FormatDate(when, app::GetShortDatePatternYY()) + QLatin1Char(' ') +
           app::FormatDate(when, app::GetShortTimePattern());
}

// Labels start at 284 to stand under the date, which is printed that far right of the colour
// square. The sequential tables start at 0, as their cells have no square.
constexpr ValuePlace OverlayPlaces[] = {
    {"IOPg", 284, 737, 850, 0},   {"IOPcc", 1418, 1928, 2098, 0}, {"WS", 2665, 3005, 3118, 0},
    {"CH", 284, 737, 850, 1},     {"CRF", 1418, 1928, 2098, 1},
};
constexpr ValuePlace OverlayPlacesWithCCT[] = {
    {"IOPg", 284, 737, 850, 0},   {"IOPcc", 1418, 1928, 2098, 0}, {"CCT", 2665, 3062, 3175, 0},
    {"CH", 284, 737, 850, 1},     {"CRF", 1418, 1928, 2098, 1},   {"WS", 2665, 3062, 3175, 1},
};
constexpr ValuePlace SequentialPlaces[] = {
    {"IOPg", 0, 454, 567, 0},     {"IOPcc", 1134, 1644, 1758, 0}, {"WS", 2381, 2722, 2835, 0},
    {"CH", 0, 454, 567, 1},       {"CRF", 1134, 1644, 1758, 1},
};
constexpr ValuePlace SequentialPlacesWithCCT[] = {
    {"IOPg", 0, 454, 567, 0},     {"IOPcc", 1134, 1644, 1758, 0}, {"CCT", 2381, 2778, 2892, 0},
    {"CH", 0, 454, 567, 1},       {"CRF", 1134, 1644, 1758, 1},   {"WS", 2381, 2778, 2892, 1},
};

void printOverlayLegend(ReportPage& page, int x0, int y0, const QColor& colour, const analysis::MeasureSummary& m,
                        bool noPachymeter) {
    // Set before measuring, since the square's side is the height of a text line. Face, weight and
    // text colour are left as the page has them.
    page.setFontSize(9);
    const double t = page.TextHeight(QStringLiteral("H"));
    page.box(x0, y0, x0 + t, y0 + t, colour, true);
    page.printAt(x0 + 284, y0, dateAndTime(m.MeasureDate) + QLatin1Char(' ') + m.Eye);
    if (noPachymeter) PrintValues(page, x0, y0 + 284, y0 + 510, OverlayPlaces, valuesOf(m));
    else PrintValues(page, x0, y0 + 284, y0 + 510, OverlayPlacesWithCCT, valuesOf(m));
}

}  // namespace

void PrintOverlayReport(ReportFrame& frame, const std::vector<analysis::MeasureSummary>& measures,
                        const std::vector<std::int32_t>& colorList) {
    ReportPage& page = frame.page;
    PictureBuffer& buffer = frame.picBuffer;
    int width = 0, height = 0;
    if (page.isPortrait()) {
        // The picture is drawn at twice its printed size. A printable width of 11340 gives (11340
        // - 1134) * 2 = 20412 by 13608, printed at about 10206 by 6804 with 567 free on either
        // side.
        width = static_cast<int>((page.ScaleWidth() - 1134) * 2);
        height = static_cast<int>(app::RoundHalfEven(width / 1.5));
    } else {
        // On a wide page the height sets the limit. The picture starts at 2154.6, so taking off
        // 5159.7 leaves about 3005 twips below it for two rows of legends.
        height = static_cast<int>(2 * app::RoundHalfEven(page.ScaleHeight() - 5159.7));
        width = static_cast<int>(app::RoundHalfEven(1.5 * height));
    }
    buffer.setBackColor(Qt::white);
    buffer.resize(width, height);
    {
        charting::Canvas canvas(&buffer.image());
        const int w = buffer.ScaleWidth(), h = buffer.ScaleHeight();
        const charting::ChartFrame chart{40, static_cast<int>(app::RoundHalfEven(w / 7.0)),
                                         static_cast<int>(app::RoundHalfEven(h / 6.0)), 20, w, h, 0, 0, 30, 1000};
        charting::AxesStyle axes = charting::PlainSignalAxes();
        axes.yTitle = QStringLiteral("Applanation");
        axes.xTitle = QStringLiteral("TIME");
        axes.chartTitle = QStringLiteral("Signal overlay");
        charting::DrawGraphAxes(canvas, chart, axes);
        // There are four colours and four legend places; with five or more measurements the axes
        // are printed without curves or legends.
        if (measures.size() < 5) {
            int colourIndex = 0, x0 = 0, y0 = 0;
            const int half = buffer.Height() / 2;
            for (const analysis::MeasureSummary& m : measures) {
                const auto at = std::find(colorList.begin(), colorList.end(), m.MeasureID);
                if (at != colorList.end()) colourIndex = static_cast<int>(at - colorList.begin());
                if (colourIndex >= 0 && colourIndex <= 3) {
                    // Even indexes stand in the left column, 0 and 1 in the upper row. Index 2
                    // therefore goes to x 567 and y 3005 + half, below index 0; half is the
                    // picture's printed height.
                    x0 = colourIndex % 2 == 0 ? 567 : 5670;
                    y0 = (colourIndex < 2 ? 2155 : 3005) + half;
                }
                const QColor colour = charting::ColourFromValue(OverlayColors[std::clamp(colourIndex, 0, 3)]);
                printOverlayLegend(page, x0, y0, colour, m, frame.setup.bNoPachymeter);
                analysis::Curve curve = applanationCurve(m.Applanation);
                charting::DrawSeries(canvas, chart, curve, colour, charting::msDot, false, 1);
            }
        }
    }
    // Painted once, after the canvas is gone and all the curves are in the image.
    page.PaintPicture(buffer.image(), 567, 2154.6, buffer.Width() / 2, buffer.Height() / 2);
}

// Allows 6 cm a column: 11340 twips are 20 cm, which gives 3. Less than 6 cm gives 0, and the
// report then prints nothing.
int SequentialColumns(double scaleWidth) { return static_cast<int>((app::RoundHalfEven(scaleWidth) / 567) / 6); }

double SequentialRowHeight(double scaleHeight, int columns) {
    // About twelve cells go on a page: 3 columns give 4 rows, 5 columns give 2. The inner max
    // prevents a division by zero, the outer one keeps at least one row when there are more than
    // 12 columns.
    const int rows = std::max(1, 12 / std::max(1, columns));
    // The result is in centimetres, not twips. With 15876 twips (28 cm) and 3 columns it is (28 -
    // 4.8) / 4 = 5.8. Of the 4.8 cm set aside, 3.8 lie above the first row at 2155.
    return (double(app::RoundHalfEven(scaleHeight) / 567) - 4.8) / rows;
}

void PrintSequentialCell(ReportFrame& frame, double x, double rowTop, const analysis::MeasureSummary& m,
                         const QColor& curveColour) {
    ReportPage& page = frame.page;
    PictureBuffer& buffer = frame.picBuffer;
    analysis::Curve curve = applanationCurve(m.Applanation);
    buffer.setBackColor(Qt::white);
    buffer.resize(6804, 4536);
    {
        charting::Canvas canvas(&buffer.image());
        const charting::ChartFrame chart{0, 10, 10, 0, buffer.ScaleWidth(), buffer.ScaleHeight(), 0, 0, 30, 1000};
        charting::DrawGraphAxes(canvas, chart, charting::PlainSignalAxes());
        charting::DrawSeries(canvas, chart, curve, curveColour, charting::msDot, false, 2);
    }
    // Pasted before the text, because the caption is printed at the same top edge and the picture
    // would otherwise be laid over it.
    buffer.pasteOn(page, x, rowTop);
    page.setFont(QStringLiteral("Arial"), 9, false);
    page.setForeColor(Qt::black);
    const QString caption =
        QStringLiteral("#") + QString::number(m.MeasureNumber) + QStringLiteral(" - ") + dateAndTime(m.MeasureDate);
    // Centred over 3402 twips, half the buffer's width. A caption 2000 wide starts at 1402 / 2 +
    // 113.4 = 814.4, rounded to 814, right of x.
    page.printAt(x + static_cast<double>(app::RoundHalfEven((3402 - page.TextWidth(caption)) / 2 + 113.4)), rowTop,
                 caption);
    if (frame.setup.bNoPachymeter) PrintValues(page, x, rowTop + 2381, rowTop + 2608, SequentialPlaces, valuesOf(m));
    else PrintValues(page, x, rowTop + 2381, rowTop + 2608, SequentialPlacesWithCCT, valuesOf(m));
}

void PrintSequentialReport(ReportFrame& frame, const std::vector<analysis::MeasureSummary>& measures) {
    ReportPage& page = frame.page;
    const int columns = SequentialColumns(page.ScaleWidth());
    if (columns < 1 || measures.empty()) return;
    const double pitch = SequentialRowHeight(page.ScaleHeight(), columns);
    page.setFont(QStringLiteral("Arial"), 10, false);
    double rowTop = 2155;
    int column = 0;
    bool newPageForEye = false;
    const charting::TrendGraphLook& look = frame.setup.trend;
    for (const QString& eye : {QStringLiteral("L"), QStringLiteral("R")}) {
        bool headingDue = true;
        int printed = 0;
        const QColor colour = (eye == QLatin1String("L") ? look.leftEye : look.rightEye).colour;
        for (const analysis::MeasureSummary& m : measures) {
            if (m.Eye != eye) continue;
            ++printed;
            // Tests whether the row's bottom would reach the page's end. With a height of 15876
            // and a pitch of 5.8 cm, rows start at 2155, 5444, 8733 and 12022; a fifth at 15311
            // would end near 18600, so it opens a new page.
            if (page.ScaleHeight() <= app::ToSingle(rowTop + pitch * 567) || newPageForEye) {
                newPageForEye = false;
                frame.NewReportPage();
                rowTop = 2155;
                headingDue = true;
            }
            if (headingDue) {
                PrintEyeHeadingOverRow(frame, rowTop, eye);
                // The cells and later headings follow on the same page state, so colour and weight
                // are set back after the heading.
                page.setForeColor(Qt::black);
                page.setFontBold(false);
                headingDue = false;
            }
            // Columns are 6.5 cm apart, starting 1 cm in: 567, then 3686 + 567 = 4253, then 7371 +
            // 567 = 7938.
            const double cx = static_cast<double>(app::RoundHalfEven(6.5 * (column * 567)) + 567);
            PrintSequentialCell(frame, cx, rowTop, m, colour);
            if (column < columns - 1) {
                ++column;
            } else {
                column = 0;
                rowTop += static_cast<double>(app::RoundHalfEven(pitch * 567));
            }
        }
        // Only a request: the page is opened when the next eye's first cell comes. An eye without
        // measurements thus leaves no empty page, either before or after the other's.
        newPageForEye = printed > 0;
        column = 0;
    }
}

}  // namespace reports
