/*
 * Shows three views in one chart area, with a value panel or legend under it and a foldable option
 * bar at the bottom. The constructor creates the controls, load then adapts them, layoutPanels
 * positions what the current view needs, and the Draw methods fill the chart and labels. Choosing
 * a view just emits viewChosen; laying out and drawing are left to the listener. Positions are
 * worked out in twips and turned into pixels when geometry is set.
 */
#include "review/windows/ResultsPage.h"

#include "charting/Canvas.h"
#include "charting/ChartText.h"
#include "core/Twips.h"
#include "review/GraphPreferences.h"
#include "review/MeasureStore.h"
#include "review/ReviewCharts.h"
#include "review/ReviewModel.h"
#include "review/windows/PanelControls.h"
#include "review/windows/PictureBox.h"
#include "review/windows/TitleBar.h"
#include "widgets/WindowLayout.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>

using app::makeControl;
using app::place;
using app::PixelsToTwips;
using app::TwipsToPixels;
using review::panels::caption;
using review::panels::indexed;
using review::panels::valueBox;

namespace {

// The order is the index order of signalValues and has to match QuantityNames, which heads the
// same columns. DrawMeasureWaveform and load address the entries by fixed number, with CCT at 4.
const char* const SignalValueNames[5] = {"lblIOPCCSignal", "lblIOPgSignal", "lblCHSignal", "lblCRFSignal",
                                         "lblCCTSignal"};
// Row order of the legend, shared with OverlayBanners and the values of a legend entry. load
// counts on CCT being row 4 and WS row 5.
const char* const OverlayValueNames[6] = {"lblIOPcc1", "lblIOPg1", "lblCH1", "lblCRF1", "lblCCT1", "lblQI1"};
const char* const OverlayBanners[6] = {"IOPcc:", "IOPg:", "CH:", "CRF:", "CCT:", "WS:"};
const QString UnitsText = QStringLiteral("IOPcc, IOPg, CH and CRF units in mmHg.");

}  // namespace

ResultsPage::ResultsPage(db::Database& db, const review::ReviewModel& model, const review::GraphPreferences& prefs,
                         QWidget* parent)
    : QWidget(parent), db_(db), model_(model), prefs_(prefs) {
    setObjectName("picGraph(0)");
    picSignal = makeControl<PictureBox>(this, "picSignal");
    buildValuePanel();
    buildOverlayPanel();
    buildOptions();
}

void ResultsPage::buildValuePanel() {
    picSignalData = makeControl<QFrame>(this, "picSignalData");
    place(picSignalData, 0, 0, 7335, 960);
    for (int k = 0; k < 5; ++k) {
        signalBanners[static_cast<size_t>(k)] =
            caption(picSignalData, QStringLiteral("%1BannerSignal").arg(QLatin1String(SignalValueNames[k])),
                    QString::fromLatin1(review::panels::QuantityNames[k]), 120 + k * 1320, 30, 1200, 240, true);
        signalBanners[static_cast<size_t>(k)]->setAlignment(Qt::AlignCenter);
        signalValues[static_cast<size_t>(k)] =
            valueBox(picSignalData, QString::fromLatin1(SignalValueNames[k]), 120 + k * 1320, 270, 1200, 390);
    }
    // Left at x = 0 for now: layoutPanels moves the VTN box to the panel's right edge and centres
    // this banner over it.
    lblVTNGenerationBanner = caption(picSignalData, "lblVTNGenerationBanner", QStringLiteral("VTN"), 0, 30, 1200, 240, true);
    lblVTNGenerationBanner->setAlignment(Qt::AlignCenter);
    lblVTNGeneration = valueBox(picSignalData, "lblVTNGeneration", 0, 270, 1200, 390);
    caption(picSignalData, "lblUnitsWaveform", UnitsText, 120, 690, 5000, 240);
}

void ResultsPage::buildOverlayPanel() {
    picOverlayData = makeControl<QFrame>(this, "picOverlayData");
    picOverlayData->hide();
    constexpr int panelHeight = 1875, row = 210;  // a row holds one line of its font
    place(picOverlayData, 0, 0, 7335, panelHeight);
    for (int i = 0; i < 4; ++i) {
        // Four columns fit the width of 7335: the last starts at 120 + 3 * 1785 = 5475 and its
        // values end at 5475 + 660 + 900 = 7035.
        const int x0 = 120 + i * 1785;
        auto* box = makeControl<QLabel>(picOverlayData, indexed("picRef", i));
        box->setAutoFillBackground(true);
        box->setFrameShape(QFrame::Box);
        place(box, x0, 30, 210, row);
        picRef[static_cast<size_t>(i)] = box;
        lblRef[static_cast<size_t>(i)] = caption(picOverlayData, indexed("lblRef", i), QString(), x0 + 300, 30, 1440, row);
        // Six rows under the colour box; the units line below them stays clear
        // of the WS row also when the CCT row goes and the panel shortens.
        for (int k = 0; k < 6; ++k) {
            const int top = 255 + k * row;
            overlayBanners[static_cast<size_t>(i)][static_cast<size_t>(k)] =
                caption(picOverlayData, indexed(k == 4 ? "lblCCTBanner1" : k == 5 ? "lblQIBanner1" : "lblBanner1", i),
                        QString::fromLatin1(OverlayBanners[k]), x0, top, 600, row, true);
            auto* value = caption(picOverlayData, indexed(OverlayValueNames[k], i), QString(), x0 + 660, top, 900, row);
            value->setAlignment(Qt::AlignCenter);
            value->setFont(QFont(QStringLiteral("Arial"), 8.25));
            overlayValues[static_cast<size_t>(i)][static_cast<size_t>(k)] = value;
        }
    }
    lblUnitsOverlay = caption(picOverlayData, "lblUnitsOverlay", UnitsText, 120, panelHeight - row, 5000, row);
}

void ResultsPage::buildOptions() {
    tbSignals = review::panels::panelBar(this, "tbSignals", QStringLiteral("Plot Options"));
    // TitleBar keeps the first height it is given as its unfolded height, so the option row has to
    // fit here: the buttons end at 520 + 285 = 805, inside the 900.
    place(tbSignals, 0, 4000, 7335, 900);
    const char* views[3] = {"Waveform", "Overlay", "Sequential"};
    for (int i = 0; i < 3; ++i) {
        // As children of the bar the buttons are hidden when it folds. They stay checked then, so
        // currentView goes on giving the same view.
        opSignalAnalysis[static_cast<size_t>(i)] =
            makeControl<QRadioButton>(tbSignals, indexed("opSignalAnalysis", i), QString::fromLatin1(views[i]));
        place(opSignalAnalysis[static_cast<size_t>(i)], 240 + i * 1800, 520, 1600, 285);
        // toggled also fires for the button that goes off; reacting just to the one going on gives
        // a single viewChosen per change.
        connect(opSignalAnalysis[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on) emit viewChosen();
        });
    }
    // Expand comes on folding and on unfolding. Its flag is dropped here, and the page does not
    // lay itself out again in response.
    connect(tbSignals, &TitleBar::Expand, this, &ResultsPage::optionsFolded);
}

// The colour boxes get their colours here, the same values DrawOverlayGraph hands to the chart, so
// that legend and curves agree. Taking the CCT parts away goes one way: a later call with false
// does not bring them back.
void ResultsPage::load(bool noPachymeter) {
    for (size_t i = 0; i < 4; ++i) {
        QPalette pal = picRef[i]->palette();
        pal.setColor(QPalette::Window, charting::ColourFromValue(OverlayColors[i]));
        picRef[i]->setPalette(pal);
    }
    if (!noPachymeter) return;
    // The WS row moves up to 1095 and ends at 1305, while the units line starts at 1575 - 210 =
    // 1365, so the two stay apart. The resize comes first because the move below reads the new
    // height.
    picOverlayData->resize(picOverlayData->width(), TwipsToPixels(1575));
    lblUnitsOverlay->move(lblUnitsOverlay->x(), picOverlayData->height() - lblUnitsOverlay->height());
    signalValues[4]->hide();
    signalBanners[4]->hide();
    for (size_t i = 0; i < 4; ++i) {
        overlayValues[i][4]->hide();
        overlayBanners[i][4]->hide();
        overlayBanners[i][5]->move(overlayBanners[i][5]->x(), overlayBanners[i][4]->y());
        overlayValues[i][5]->move(overlayValues[i][5]->x(), overlayValues[i][4]->y());
    }
}

// With no button checked yet, the view counts as Waveform.
review::ResultsView ResultsPage::currentView() const {
    if (opSignalAnalysis[1]->isChecked()) return review::ResultsView::Overlay;
    if (opSignalAnalysis[2]->isChecked()) return review::ResultsView::Sequential;
    return review::ResultsView::Waveform;
}

void ResultsPage::chooseWaveform() { opSignalAnalysis[0]->setChecked(true); }

// The view's panel (none for the sequence) sits between the chart and the options.
void ResultsPage::layoutPanels() {
    const int h = PixelsToTwips(height());
    const review::ResultsView view = currentView();
    QFrame* panel = view == review::ResultsView::Waveform  ? picSignalData
                    : view == review::ResultsView::Overlay ? picOverlayData
                                                           : nullptr;
    picSignalData->setVisible(panel == picSignalData);
    picOverlayData->setVisible(panel == picOverlayData);
    // The 120 is a gap of 60 above and below the panel. With a page of 6000, a panel of 960 and a
    // bar of 900 the chart gets 4020, the panel starts at 4080 and the bar at 5100.
    const int signalH = panel ? h - PixelsToTwips(panel->height()) - tbSignals->CurrentHeight() - 120
                              : h - tbSignals->CurrentHeight() - 60;
    // On a page too low for a chart, it keeps its former geometry instead of getting a negative
    // height.
    if (signalH > 0) picSignal->setGeometry(0, 0, width(), TwipsToPixels(signalH));
    if (panel) panel->setGeometry(0, picSignal->height() + TwipsToPixels(60), width(), panel->height());
    // Follows the panel's new width, so it has to come after the panel is placed; the banner in
    // turn is centred on the box's new position.
    lblVTNGeneration->move(picSignalData->width() - lblVTNGeneration->width() - TwipsToPixels(120), lblVTNGeneration->y());
    lblVTNGenerationBanner->move(lblVTNGeneration->x() + (lblVTNGeneration->width() - lblVTNGenerationBanner->width()) / 2,
                                 lblVTNGenerationBanner->y());
    tbSignals->setGeometry(0, TwipsToPixels(h - tbSignals->CurrentHeight()), width(),
                           TwipsToPixels(tbSignals->CurrentHeight()));
}

void ResultsPage::DrawEmptySignalGraph() {
    picSignal->draw([&](charting::Canvas& c) { review::DrawEmptySignalGraph(c, prefs_); });
}

int ResultsPage::DrawMeasureWaveform(int measureId) {
    const auto read = review::ReadMeasure(db_, measureId);
    if (!read.ok()) clearValues();  // never the values of the measure shown before
    const auto& m = read.value;
    // A measure that is not found, or lacks pressure or applanation, ends here with the former
    // chart still shown; after a successful read the former values stay too.
    if (!m || !m->Pressure || !m->Applanation) return read.error;
    // A quantity that was not stored shows as blank, not as zero. Pressures get one decimal and
    // CCT none: 16.24 reads 16.2 and 545.3 reads 545.
    auto one = [](const std::optional<double>& v, int decimals) {
        return v ? charting::FormatFixed(*v, decimals) : QString();
    };
    signalValues[0]->setText(one(m->IOPCC, 1));
    signalValues[1]->setText(one(m->IOPG, 1));
    signalValues[2]->setText(one(m->CH, 1));
    signalValues[3]->setText(one(m->CRF, 1));
    signalValues[4]->setText(one(m->CCTAvg, 0));
    if (m->VTN_Generation) lblVTNGeneration->setText(QStringLiteral("Gen ") + *m->VTN_Generation);
    picSignal->draw([&](charting::Canvas& c) { review::DrawMeasureWaveform(c, *m, prefs_); });
    return 0;
}

void ResultsPage::DrawOverlayGraph() {
    std::vector<std::int32_t> order;
    // OverlayList counts from 1, unlike the vector built from it.
    for (int i = 1; i <= model_.OverlayList.Count(); ++i) order.push_back(model_.OverlayList.List(i));
    std::vector<review::OverlayEntry> legend;
    // The legend is filled inside the drawing function but read after the call, so this relies on
    // draw running the function before it returns.
    picSignal->draw([&](charting::Canvas& c) {
        legend = review::DrawOverlayGraph(c, model_.CheckedMeasures, order, OverlayColors, prefs_);
    });
    // Every slot is emptied first: one without an entry in the new legend would otherwise keep the
    // labels of the former drawing.
    for (std::size_t slot = 0; slot < 4; ++slot) {
        lblRef[slot]->clear();
        for (QLabel* value : overlayValues[slot]) value->clear();
    }
    for (const auto& e : legend) {
        const auto slot = static_cast<std::size_t>(e.slot);
        lblRef[slot]->setText(e.ref);
        for (std::size_t k = 0; k < 6; ++k) overlayValues[slot][k]->setText(e.values[k]);
    }
}

void ResultsPage::DrawSequentialGraph(int selectedMeasureId) {
    picSignal->draw([&](charting::Canvas& c) {
        review::DrawSequentialGraph(c, model_.CheckedMeasures, selectedMeasureId, prefs_);
    });
}

void ResultsPage::clearValues() {
    for (QLabel* value : signalValues) value->clear();
}
