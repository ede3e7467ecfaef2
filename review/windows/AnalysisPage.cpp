/*
 * Draws four charts for one measure in two passes: first the empty frames, which need no measure,
 * then the pointer, bars, deviations and signal of the measure over them. load must run before the
 * first drawing, since it fills the norms and the order that the deviation chart uses. Plotting
 * that chart also notes where each parameter's marker stands, and the mouse handler searches those
 * positions to label the parameter under the pointer.
 */
#include "review/windows/AnalysisPage.h"

#include "analysis/KeratoconusScore.h"
#include "charting/Canvas.h"
#include "charting/ChartText.h"
#include "charting/KeratoconusCharts.h"
#include "core/Numbers.h"
#include "review/GraphPreferences.h"
#include "review/KeratoconusRows.h"
#include "review/MeasureStore.h"
#include "review/ReviewCharts.h"
#include "review/windows/PanelControls.h"
#include "review/windows/PictureBox.h"
#include "widgets/WindowLayout.h"

#include <QLabel>

#include <cmath>

using app::makeControl;
using app::place;

AnalysisPage::AnalysisPage(db::Database& db, const review::GraphPreferences& prefs, QWidget* parent)
    : QWidget(parent), db_(db), prefs_(prefs) {
    setObjectName("picGraph(2)");
    // The far negative left keeps the page out of its parent's visible area. The figures are
    // twips, 15 to a pixel.
    place(this, -20000, 495, 7335, 5175);
    picKMI = makeControl<PictureBox>(this, "picKMI");
    picKMP = makeControl<PictureBox>(this, "picKMP");
    picDM = makeControl<PictureBox>(this, "picDM");
    picKCSignal = makeControl<PictureBox>(this, "picKCSignal");
    place(picKMI, 0, 0, 2100, 825);
    place(picKMP, 0, 840, 2100, 825);
    place(picDM, 0, 1680, 2100, 825);
    place(picKCSignal, 0, 2520, 2100, 825);
    // A child of the deviation chart, so that it can be moved in the same coordinates the chart's
    // mouse signal reports.
    lblPointRefLeft = makeControl<QLabel>(picDM, "lblPointRefLeft");
    lblPointRefLeft->setFrameShape(QFrame::Box);
    lblPointRefLeft->setAutoFillBackground(true);
    lblPointRefLeft->setBackgroundRole(QPalette::ToolTipBase);
    lblPointRefLeft->setFont(review::panels::panelFont());
    lblPointRefLeft->hide();
    connect(picDM, &PictureBox::mouseMoved, this, &AnalysisPage::picDM_MouseMove);
}

void AnalysisPage::load() {
    charting::InitWaveformParameterNorms(parameterTable_);
    charting::InitWaveformParameterOrder(parameterOrder_);
}

int AnalysisPage::DrawAnalysisPage(int measureId) {
    const charting::FrameLook& look = prefs_.trend.frame;
    const QString scaleNames[4] = {review::MatchIndexClassNames[0], review::MatchIndexClassNames[1],
                                   review::MatchIndexClassNames[2], review::MatchIndexClassNames[3]};
    const QString classNames[5] = {review::ProbabilityClassNames[0], review::ProbabilityClassNames[1],
                                   review::ProbabilityClassNames[2], review::ProbabilityClassNames[3],
                                   review::ProbabilityClassNames[4]};
    // Set from the font's height inside the first draw call and used by the frames after it, so
    // the match index scale has to be drawn first.
    int top = 0;
    picKMI->draw([&](charting::Canvas& c) {
        c.clear(look.chartColour);
        c.setFontName(QStringLiteral("Arial"));
        c.setFontSize(8);
        c.setFontBold(true);
        top = static_cast<int>(app::RoundHalfEven(2 * c.textHeight(QStringLiteral("H"))));
        c.setFontBold(false);
        charting::ChartFrame f{top, 10, 2, 10, static_cast<int>(c.scaleWidth()), static_cast<int>(c.scaleHeight())};
        charting::DrawMatchIndexScale(c, f, look.plotColour, look.lineColour, look.lineWidth, scaleNames, true);
    });
    charting::ChartFrame kmp{top, 50, 20, 50, picKMP->width(), picKMP->height()};
    picKMP->draw([&](charting::Canvas& c) {
        c.clear(look.chartColour);
        charting::ProbabilityChartStyle style{charting::DiagnosticLook(look)};
        style.caption = true;
        charting::DrawProbabilityChartFrame(c, kmp, style, classNames);
    });
    charting::ChartFrame dm{20, 40, 20, 10, picDM->width(), picDM->height()};
    picDM->draw([&](charting::Canvas& c) {
        c.clear(look.chartColour);
        charting::DeviationChartStyle style{charting::DiagnosticLook(look)};
        style.caption = true;
        style.legend = true;
        charting::DrawDeviationChartFrame(c, dm, style, parameterTable_);
    });
    // The frames are complete at this point. A measure that is not found leaves them empty and
    // returns the read's number, which is 0 when the read itself went well.
    const auto read = review::ReadMeasure(db_, measureId);
    const auto& m = read.value;
    if (!m) return read.error;
    // A row without the inputs of the score leaves the first two charts as frames, while the
    // deviations and the signal are still drawn.
    if (const auto features = review::KcInputsFromRow(*m)) {
        const analysis::KCScore score = analysis::CalculateKCScore(*features);
        QColor colours[5];
        for (int i = 0; i < 5; ++i) colours[i] = charting::ColourFromValue(review::ProbabilityBarColours[i]);
        picKMP->draw([&](charting::Canvas& c) { charting::DrawProbabilityBars(c, kmp, score.Probabilities, colours); });
        double kmi = score.MatchIndex;
        // The same margins as the scale's frame above, so that the pointer lines up with the
        // scale; a change to one must be made to both.
        charting::ChartFrame f{top, 10, 2, 10, picKMI->width(), picKMI->height()};
        picKMI->draw([&](charting::Canvas& c) { charting::DrawMatchIndexPointer(c, f, look.lineColour, kmi); });
    }
    if (review::ParameterTableFromRow(*m, parameterTable_))
        picDM->draw([&](charting::Canvas& c) {
            charting::PlotParameterDeviations(c, dm, parameterTable_, parameterOrder_, parameterMarkers_);
        });
    picKCSignal->draw([&](charting::Canvas& c) {
        review::DrawKCSignalAxes(c);
        review::DrawKCSignal(c, *m, prefs_);
    });
    return 0;
}

void AnalysisPage::picDM_MouseMove(int x, int y) {
    // Each move starts from no label and a cross cursor, so leaving a marker clears its read-out.
    lblPointRefLeft->hide();
    picDM->setCursor(Qt::CrossCursor);
    for (int i = 0; i < charting::kWaveformParameterCount; ++i) {
        const auto& marker = parameterMarkers_[static_cast<std::size_t>(i)];
        // Less than 4 pixels from the marker's position counts as a hit, and the first hit in
        // chart order wins.
        if (std::hypot(marker.X - x, marker.Y - y) >= 4) continue;
        picDM->setCursor(Qt::PointingHandCursor);
        // Markers are numbered by their place on the chart; parameterOrder_ turns that place into
        // a row of the table.
        const int p = parameterOrder_[static_cast<std::size_t>(i)];
        const charting::WaveformParameter& row = parameterTable_[static_cast<std::size_t>(p)];
        // The distance from the norm in standard deviations: with mean 10 and SD 2, a value of 18
        // gives 4 and is marked out of range, while 17 gives 3.5 and is not.
        const float z = static_cast<float>((row.Value - row.Mean) / row.SD);
        const QString suffix = z >= 3.8f || z <= -3.8f ? QStringLiteral("(Out of range)") : QString();
        lblPointRefLeft->setText(QStringLiteral(" %1: %2 %3")
                                     .arg(row.Name, charting::FormatFixed(std::abs(row.Value), p == 27 ? 1 : 3), suffix));
        lblPointRefLeft->adjustSize();
        // The label stands right of the pointer if it fits, else left of it. On a chart 140 wide
        // with a label of 50, x = 50 needs 116 and gives 66; x = 80 would need 146, so it gives 80
        // - 50 - 16 = 14.
        const int left = picDM->width() > lblPointRefLeft->width() + x + 16 ? x + 16 : x - lblPointRefLeft->width() - 16;
        lblPointRefLeft->move(left, y);
        lblPointRefLeft->show();
        return;
    }
}
