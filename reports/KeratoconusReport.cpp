/*
 * Prints the keratoconus analysis pages and loads the measures they show. The loader reads the
 * stored measures before printing starts; the print loop then gives each entry a page and lets a
 * vertical position in twips run down it, from the waveform through the deviation chart and a
 * thick rule to the match index and the class probabilities. The graphs share the frame's one
 * picture buffer: it is sized, drawn into and pasted on the page before the next graph reuses it.
 * The two graphs below the rule are fitted to the room left above the footers.
 */
#include "reports/KeratoconusReport.h"

#include "analysis/StoredWaveformValues.h"
#include "charting/Canvas.h"
#include "charting/ChartFrame.h"
#include "charting/ChartText.h"
#include "charting/DeviationChart.h"
#include "charting/KeratoconusCharts.h"
#include "charting/WaveformNorms.h"
#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "core/Numbers.h"
#include "reports/PageFrame.h"
#include "reports/ReportPage.h"
#include "reports/ReportValues.h"
#include "reports/WaveformPicture.h"
#include "reports/WaveformReport.h"
#include "reports/StoredMeasures.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// The left margin in twips, 1 cm; widths that subtract 1134 leave it free on both sides.
constexpr int L = 567;

const char* const ScaleNames[4] = {"Normal", "Mild", "Moderate", "Severe"};
// The position in this list ties a name to its bar colour and its probability, so the three must
// keep the same order.
const char* const ClassNames[5] = {"Normal", "Suspect", "Mild", "Moderate", "Severe"};
// The report's own bar colours: Mild and Moderate in light reds.
constexpr std::int32_t ReportBarColours[5] = {65280, 0xFFFF, 15131903, 10000639, 255};

constexpr ValuePlace KCPlaces[] = {
    {"IOPg", 0, 454, 567, 0}, {"IOPcc", 1134, 1644, 1814, 0}, {"CH", 0, 454, 567, 1},
    {"CRF", 1134, 1644, 1814, 1}, {"WS", 2381, 2722, 2835, 0},
};
// CCT takes the place WS has without a pachymeter, and WS moves to the second row.
constexpr ValuePlace KCPlacesWithCCT[] = {
    {"IOPg", 0, 454, 567, 0}, {"IOPcc", 1134, 1644, 1814, 0}, {"CH", 0, 454, 567, 1},
    {"CRF", 1134, 1644, 1814, 1}, {"CCT", 2381, 2778, 2892, 0}, {"WS", 2381, 2778, 2892, 1},
};

double nearest(double x) { return static_cast<double>(app::RoundHalfEven(x)); }
// The offset that centres a text in a width: 4876 with a text 1001 wide gives 3875, halved and cut
// to 1937. A text wider than the width gives a negative offset, so it starts left of the column.
double centredIn(double width, double textWidth) { return std::trunc(nearest(width - textWidth) / 2); }

// The heading band, the title, the waveform and the values; y moves to the
// picture's top.
void printWaveformPart(ReportFrame& frame, const StoredMeasure& m, double& y) {
    // The caller's y is changed on purpose: a start of 2155 becomes 3176 at the title, then gains
    // one line height, and the caller places the deviation chart and everything below from there.
    ReportPage& page = frame.page;
    page.CurrentY = y;
    PrintSessionHeading(page, m.SessionDate);
    PrintEyeHeading(frame, y - 57, m.Eye);
    page.setForeColor(Qt::black);
    page.setFontBold(false);
    y += 1021;
    PrintWaveformTitle(page, L, y,
                       QStringLiteral("Waveform #") + QString::number(m.MeasureNumber) + QStringLiteral(" (") +
                           app::FormatDate(m.MeasureDate, app::GetShortTimePattern()) + QStringLiteral(")"));
    y = nearest(y + page.TextHeight(QStringLiteral("H")));
    PrintWaveformPicture(frame, L, y, m.Applanation, m.Pressure, m.TimeIn, m.TimeOut,
                         app::ToSingle(m.values.WS.value_or(0)), false);
    page.setFont(QStringLiteral("Arial"), 9, false);
    // Both rows of values hang off the picture's top, so they move with the title's line height.
    if (frame.setup.bNoPachymeter) PrintValues(page, L, y + 2665, y + 2892, KCPlaces, m.values);
    else PrintValues(page, L, y + 2665, y + 2892, KCPlacesWithCCT, m.values);
}

charting::DeviationChartStyle deviationStyle(const charting::FrameLook& look) {
    charting::DeviationChartStyle style{charting::DiagnosticLook(look)};
    // Names and caption are switched off here because printCaptions writes both as page text under
    // the chart.
    style.plotArea = false;
    style.names = false;
    style.caption = false;
    style.legend = true;
    return style;
}

void printDeviationChart(ReportFrame& frame, const charting::WaveformParameterTable& table,
                         const charting::WaveformParameterOrder& order, double y) {
    ReportPage& page = frame.page;
    PictureBuffer& buffer = frame.picBuffer;
    buffer.setBackColor(frame.setup.trend.frame.chartColour);
    buffer.resize(9600, 4800);
    {
        // The inner block ends the canvas's life before pasteOn reads the image it draws into; the
        // resize has to come first because the chart takes its size from the buffer.
        charting::Canvas canvas(&buffer.image());
        const charting::ChartFrame chart{10, 40, 30, 0, buffer.ScaleWidth(), buffer.ScaleHeight()};
        std::array<charting::MarkerPosition, charting::kWaveformParameterCount> positions{};
        charting::DrawDeviationChartFrame(canvas, chart, deviationStyle(frame.setup.trend.frame), table);
        charting::PlotParameterDeviations(canvas, chart, table, order, positions);
    }
    buffer.pasteOn(page, nearest(page.ScaleWidth() - 5386 - 1), y);
}

void printCaptions(ReportPage& page, double y) {
    const double w = page.ScaleWidth();
    page.setFont(QStringLiteral("Arial"), 9, true);
    const QString values = QStringLiteral("Waveform and measurement values");
    page.printAt(centredIn(4876, page.TextWidth(values)) + L, y, values);
    const QString parameters = QStringLiteral("Waveform Parameters");
    page.printAt(w - 5386 + centredIn(4876, page.TextWidth(parameters)) - 1, y, parameters);
    const QString deviation = QStringLiteral("Deviation From Mean");
    // CurrentY is where the caption before left it, so this line must directly follow that
    // printAt.
    page.printAt(w - 5386 + centredIn(4876, page.TextWidth(deviation)) - 1, page.CurrentY, deviation);
}

// A caption centred under a graph that spans the page between the margins.
void printGraphCaption(ReportPage& page, double y, const QString& caption) {
    page.setFont(QStringLiteral("Arial"), 9, true);
    page.printAt(centredIn(page.ScaleWidth() - L, page.TextWidth(caption)), y, caption);
}

template <size_t N>
std::array<QString, N> namesOf(const char* const (&names)[N]) {
    // N comes from the array itself, so a list of another length gives another type instead of a
    // half-filled one.
    std::array<QString, N> out;
    for (size_t i = 0; i < N; ++i) out[i] = QString::fromLatin1(names[i]);
    return out;
}

// Where the keratoconus graphs go below the thick rule. On the paper the page
// was drawn for (portrait) the match index caption stands 1418 twips below the
// rule and the bars are 3600 twips high. Where less room is left above the
// footers (landscape), what is missing comes first out of the white under the
// match-index scale, whose own height cannot shrink (its margins are pixels),
// and then out of the bars, down to a floor that keeps them readable.
constexpr double BarsHeight = 3600;
constexpr double LeastBarsHeight = 1134;
constexpr double LeastGapUnderScale = 113;
constexpr double FooterClearance = 113;

struct KeratoconusRows {
    double indexCaption = 1418;  // from the rule
    double bars = BarsHeight;
};

// Room is the height from the rule down to the lowest usable line. With a caption height of 207
// and a room of 5000, 5594 are needed and 594 are missing: the white gives 498, which moves the
// index caption to 920, and the bars give the other 96 and become 3504. The second caption then
// ends exactly at 5000. Once the bars reach their floor, any further shortage is not made up and
// the graphs run past the room.
KeratoconusRows keratoconusRows(double room, double captionHeight) {
    KeratoconusRows rows;
    const double needed = rows.indexCaption + 3969 + captionHeight;
    double missing = std::max(0.0, std::ceil(needed - room));
    // 600 is the printed height of the scale's picture, which is drawn 1200 high at two units per
    // twip. The outer max keeps the clamp's upper bound from falling below its lower one when the
    // caption is tall.
    const double whiteUnderScale = rows.indexCaption - captionHeight - 600 - LeastGapUnderScale;
    const double fromWhite = std::clamp(missing, 0.0, std::max(0.0, whiteUnderScale));
    rows.indexCaption -= fromWhite;
    missing -= fromWhite;
    rows.bars = std::max(LeastBarsHeight, BarsHeight - missing);
    return rows;
}

void printKeratoconusCharts(ReportFrame& frame, const analysis::KCScore& score, double y) {
    ReportPage& page = frame.page;
    PictureBuffer& buffer = frame.picBuffer;
    const charting::FrameLook& look = frame.setup.trend.frame;
    const int width = static_cast<int>(2 * (page.ScaleWidth() - 1134));
    // Set before measuring, because h must be the line height of the font printGraphCaption uses.
    page.setFont(QStringLiteral("Arial"), 9, true);
    const double h = page.TextHeight(QStringLiteral("H"));
    // FooterTop puts the font back after measuring, and y is still the rule's height here, which
    // is what the rows are counted from.
    const KeratoconusRows rows = keratoconusRows(frame.FooterTop() - FooterClearance - y, h);

    buffer.setBackColor(look.chartColour);
    buffer.resize(width, 1200);
    double kmi = score.MatchIndex;
    {
        charting::Canvas canvas(&buffer.image());
        const charting::ChartFrame chart{20, 60, 20, 50, buffer.ScaleWidth(), buffer.ScaleHeight()};
        const auto names = namesOf(ScaleNames);
        charting::DrawMatchIndexScale(canvas, chart, look.plotColour, look.lineColour, look.lineWidth, names, false);
        charting::DrawMatchIndexPointer(canvas, chart, look.lineColour, kmi);
    }
    buffer.pasteOn(page, L, y + h);
    y += rows.indexCaption;
    printGraphCaption(page, y, QStringLiteral("Keratoconus Match Index"));

    // The scale is already on the page, so the buffer can be resized for the bars, again at two
    // units per twip: 3600 becomes 7200.
    buffer.resize(width, static_cast<int>(2 * rows.bars));
    {
        charting::Canvas canvas(&buffer.image());
        const charting::ChartFrame chart{20, 60, 20, 50, buffer.ScaleWidth(), buffer.ScaleHeight()};
        charting::ProbabilityChartStyle style{charting::DiagnosticLook(look)};
        const auto names = namesOf(ClassNames);
        charting::DrawProbabilityChartFrame(canvas, chart, style, names);
        QColor colours[5];
        for (int i = 0; i < 5; ++i) colours[i] = charting::ColourFromValue(ReportBarColours[i]);
        charting::DrawProbabilityBars(canvas, chart, score.Probabilities, colours);
    }
    buffer.pasteOn(page, L, y + h);
    // Whatever the bars lost is taken off the step too, so the white between bars and caption
    // stays the same: bars of 3504 give a step of 3873.
    y += 3969 - (BarsHeight - rows.bars);
    printGraphCaption(page, y, QStringLiteral("Keratoconus Match Probabilities"));
}

void printMeasurePage(ReportFrame& frame, const StoredMeasure& m) {
    ReportPage& page = frame.page;
    double y = 2155;
    printWaveformPart(frame, m, y);
    charting::WaveformParameterTable table{};
    charting::WaveformParameterOrder order{};
    // The norms and the order are filled in first; the measure's own values join the table only
    // once they are known to exist.
    charting::InitWaveformParameterNorms(table);
    charting::InitWaveformParameterOrder(order);
    // Measures stored before the waveform parameters existed end here.
    const ResultValues& r = m.values;
    const auto stored = analysis::ReadStoredWaveformValues(m.PCSoftware, r.IOPg, r.IOPcc, r.CRF, r.CH, r.WS, m.Indexes);
    if (!stored) return;
    charting::SetWaveformParameterValues(table, stored->IOPg, stored->IOPcc, stored->CRF, stored->CH, stored->WS,
                                         stored->items);
    printDeviationChart(frame, table, order, y);
    // Counted from the picture's top, this lands below the second row of values at 2892.
    y += 3515;
    printCaptions(page, y);
    y += 850;
    page.setDrawWidth(10);
    page.line(L, y, page.ScaleWidth() - 568, y, Qt::black);
    printKeratoconusCharts(frame, analysis::CalculateKCScore(analysis::KCFeaturesOf(*stored)), y);
}

}  // namespace

void PrintKCAnalysisReport(ReportFrame& frame, const std::vector<std::optional<StoredMeasure>>& measures) {
    for (size_t i = 0; i < measures.size(); ++i) {
        // The break comes before the check for a missing measure, so a gone one still uses up its
        // page. It also prints the footers of the page being left, which means the last page's are
        // not printed by this loop.
        if (i > 0) frame.NewReportPage();
        frame.page.setFont(QStringLiteral("Arial"), 10, false);
        if (measures[i]) printMeasurePage(frame, *measures[i]);
    }
}

// An empty id list gives an empty list without an error, and the print loop then prints nothing.
db::ReadResult<std::vector<std::optional<StoredMeasure>>> LoadKCAnalysisMeasures(db::Database& db,
                                                                                 const std::vector<std::int32_t>& ids) {
    std::vector<std::optional<StoredMeasure>> measures;
    measures.reserve(ids.size());
    for (std::int32_t id : ids) {
        db::ReadResult<std::optional<StoredMeasure>> read = LoadStoredMeasure(db, id);
        // Measures already read are dropped, so the caller never gets a partial list along with an
        // error.
        if (!read.ok()) return {{}, read.error, read.errorText};
        // A measure that is gone is a successful read holding nothing; it is kept so that
        // positions still match the ids.
        measures.push_back(std::move(read.value));
    }
    return {std::move(measures), 0, {}};
}

}  // namespace reports
