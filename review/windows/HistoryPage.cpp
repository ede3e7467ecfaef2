/*
 * Builds the History page's widgets, wires them and places them; the drawing and pointer handling
 * they trigger are the page's other methods. The constructor makes the graph, the values panel and
 * the plot options, and connects signals last, when every sender exists. load then fits the panel
 * to the presence of a pachymeter, and layoutPanels stacks the three parts by the page's present
 * height. Sizes come in twips and in pixels, 15 twips to a pixel, so each figure has to go to a
 * call that takes its unit.
 */
#include "review/windows/HistoryPage.h"

#include "core/AppContext.h"
#include "review/GraphPreferences.h"
#include "review/ReviewModel.h"
#include "widgets/ReadFailure.h"
#include "review/windows/PanelControls.h"
#include "review/windows/PictureBox.h"
#include "review/windows/PlotOptions.h"
#include "review/windows/Shape.h"
#include "review/windows/TitleBar.h"
#include "widgets/WindowLayout.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>

using app::makeControl;
using app::place;
using app::PixelsToTwips;
using app::TwipsToPixels;
using review::panels::caption;

namespace {

// The index is shared by the banners, the value boxes and the quantity names; load relies on the
// last one being CCT.
const char* const HistoryValueNames[5] = {"lblIOPCC", "lblIOPG", "lblCH", "lblCRF", "lblCCT"};

}  // namespace

HistoryPage::HistoryPage(db::Database& db, review::ReviewModel& model, const review::GraphPreferences& prefs,
                         app::AppContext& context, app::Prompts& prompts, app::FormRegistry& forms, QWidget* parent)
    : QWidget(parent), db_(db), model_(model), prefs_(prefs), context_(context), prompts_(prompts), forms_(forms) {
    setObjectName("picGraph(1)");
    buildGraph();
    buildValuePanel();
    options_ = new PlotOptions(this, db, model, context);
    // The options do not show their own read failures; the page, which holds the prompts, tells
    // them.
    connect(options_, &PlotOptions::readFailed, this, [this](int error) { app::TellMeasurementsReadFailure(prompts_, error); });
    tmrSelection = makeControl<QTimer>(this, "tmrSelection");
    // The time between two steps of the shrinking selection marker.
    tmrSelection->setInterval(50);
    connectControls();
}

void HistoryPage::buildGraph() {
    picHistory = makeControl<PictureBox>(this, "picHistory");
    cmdSizeScale = makeControl<QPushButton>(picHistory, "cmdSizeScale", QStringLiteral("\u2922"));
    cmdSizeScale->resize(24, 24);
    cmdDrawProperties = makeControl<QPushButton>(picHistory, "cmdDrawProperties", QStringLiteral("..."));
    cmdDrawProperties->resize(24, 24);
    cmdDrawProperties->hide();
    lblOutScale = makeControl<QLabel>(picHistory, "lblOutScale",
                                      QStringLiteral("There are values out of scale. Click button to view."));
    lblOutScale->setFrameShape(QFrame::Box);
    lblOutScale->setAutoFillBackground(true);
    lblOutScale->setBackgroundRole(QPalette::ToolTipBase);
    lblOutScale->setForegroundRole(QPalette::ToolTipText);
    sizeOutOfScaleNote();
    lblPatientData = makeControl<QLabel>(picHistory, "lblPatientData");
    // Lets mouse moves over the text through to the graph beneath, so that markers behind it can
    // still be pointed at.
    lblPatientData->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpSelection = makeControl<Shape>(picHistory, "shpSelection");
    shpSelection->setBorderWidth(2);
    shpSelection->hide();
}

// Each sentence of the out-of-scale note takes a line of its own, which keeps
// the note narrow enough to stand in the graph's foot clear of the axis title
// on a graph as narrow as the page's design width.
void HistoryPage::sizeOutOfScaleNote() {
    // Splits at a space that follows a full stop. The lookbehind leaves the stop with its
    // sentence, so the widths measured below include it.
    static const QRegularExpression afterSentence(QStringLiteral("(?<=\\.) "));
    lblOutScale->setIndent(0);  // a framed label's own indent would break the first sentence
    lblOutScale->setMargin(2);
    const QFontMetricsF metrics(lblOutScale->font());
    int widest = 0;
    for (const QString& sentence : lblOutScale->text().split(afterSentence))
        widest = std::max(widest, static_cast<int>(std::ceil(metrics.horizontalAdvance(sentence))));
    // Frame and margin count on both sides: a widest sentence of 160 with a frame of 1 and a
    // margin of 2 gives 160 + 2 * 3 = 166.
    const int width = widest + 2 * (lblOutScale->frameWidth() + lblOutScale->margin());
    // Wrapping must be on before the height is asked for, or the height would be that of a single
    // line.
    lblOutScale->setWordWrap(true);
    lblOutScale->resize(width, lblOutScale->heightForWidth(width));
}

void HistoryPage::buildValuePanel() {
    picHistoryData = makeControl<QFrame>(this, "picHistoryData");
    place(picHistoryData, 0, 0, 7335, 1590);
    for (int k = 0; k < 5; ++k) {
        // Column k starts at pixel 8 + 58k, turned into twips: k = 4 gives 240 pixels or 3600
        // twips. The boxes are 810 twips, 54 pixels, wide, which leaves 4 pixels between them.
        const int left = (8 + k * 58) * 15;
        historyBanners[static_cast<size_t>(k)] =
            caption(picHistoryData, QStringLiteral("%1Banner").arg(QLatin1String(HistoryValueNames[k])),
                    QString::fromLatin1(review::panels::QuantityNames[k]), left, 30, 810, 240, true);
        historyBanners[static_cast<size_t>(k)]->setAlignment(Qt::AlignCenter);
        historyValues[static_cast<size_t>(k)] =
            review::panels::valueBox(picHistoryData, QString::fromLatin1(HistoryValueNames[k]), left, 270, 810, 390);
    }
    lblHistorySignal = caption(picHistoryData, "lblHistorySignal", QStringLiteral("Signal:"), 300 * 15, 0, 900, 240, true);
    lblHistorySignalWS = caption(picHistoryData, "lblHistorySignalWS", QStringLiteral("WS"), 411 * 15, 0, 600, 240, true);
    picHistorySignal = makeControl<PictureBox>(picHistoryData, "picHistorySignal");
    // The drawing scale has the same figures as the box's size in twips, so one unit is as long
    // across as it is down.
    picHistorySignal->setScale(2190, 1095);
    place(picHistorySignal, 300 * 15, 240, 2190, 1095);
    lblUnitsHistory = caption(picHistoryData, "lblUnitsHistory", QStringLiteral("IOPcc, IOPg, CH and CRF units in mmHg."),
                              120, 1590 - 270, 5000, 240);
}

void HistoryPage::connectControls() {
    connect(tmrSelection, &QTimer::timeout, this, &HistoryPage::tmrSelection_Timer);
    connect(cmdSizeScale, &QPushButton::clicked, this, &HistoryPage::cmdSizeScale_Click);
    connect(cmdDrawProperties, &QPushButton::clicked, this, &HistoryPage::cmdDrawProperties_Click);
    connect(picHistory, &PictureBox::mouseMoved, this, &HistoryPage::picHistory_MouseMove);
    // A press ends the hover; the next move over a marker sets it again.
    connect(picHistory, &PictureBox::mousePressed, this, [this] { hoverShown_ = false; });
}

void HistoryPage::load(const QStringList& plots, bool noPachymeter) {
    options_->load(plots);
    if (!noPachymeter) {
        lblUnitsHistory->setText(QStringLiteral("IOPcc, IOPg, CH and CRF units in mmHg., CCT units in \u00b5m."));
        return;
    }
    // Without the CCT column the panel is lower, 96 pixels instead of 106. It is resized first
    // because the units line is then placed from its new height.
    picHistoryData->resize(picHistoryData->width(), TwipsToPixels(1440));
    lblUnitsHistory->move(lblUnitsHistory->x(), picHistoryData->height() - lblUnitsHistory->height());
    historyValues[4]->hide();
    historyBanners[4]->hide();
}

// Works from the top down: the graph takes what the bar and the values panel leave, and the items
// in the graph's foot follow its new size. The graph must therefore get its geometry before
// anything placed by its height.
void HistoryPage::layoutPanels() {
    const int h = PixelsToTwips(height());
    TitleBar* tbPlot = options_->bar();
    // All in twips; the 120 are the two gaps of 60 above and below the panel. A page of 5175 with
    // a bar of 300 and a panel of 1590 leaves 3165 for the graph.
    const int historyH = h - tbPlot->CurrentHeight() - PixelsToTwips(picHistoryData->height()) - 120;
    // On a page too low for any graph the graph keeps its former geometry instead of getting a
    // negative height.
    if (historyH > 0) picHistory->setGeometry(0, 0, width(), TwipsToPixels(historyH));
    picHistoryData->setGeometry(0, picHistory->height() + TwipsToPixels(60), width(), picHistoryData->height());
    tbPlot->setGeometry(0, TwipsToPixels(h - tbPlot->CurrentHeight()), width(), TwipsToPixels(tbPlot->CurrentHeight()));
    cmdDrawProperties->move(0, picHistory->height() - cmdDrawProperties->height());
    lblPatientData->move(cmdDrawProperties->width() + 4,
                         cmdDrawProperties->y() + (cmdDrawProperties->height() - lblPatientData->height()) / 2);
    cmdSizeScale->move(picHistory->width() - cmdSizeScale->width() - 1, picHistory->height() - cmdSizeScale->height() - 1);
    // Left of the button, their lower edges level: in the graph's foot under
    // the axis numbers, which the note would cover standing on the button.
    lblOutScale->move(cmdSizeScale->x() - lblOutScale->width(),
                      cmdSizeScale->y() + cmdSizeScale->height() - lblOutScale->height());
    // Moves the signal into the place of the hidden CCT column, which starts at pixel 240. These
    // are pixels, unlike the figures the panel was built with, and WS keeps its distance of 111
    // from the signal: 300 and 411 become 240 and 351.
    if (context_.bNoPachymeter) {
        picHistorySignal->move(240, picHistorySignal->y());
        lblHistorySignal->move(240, lblHistorySignal->y());
        lblHistorySignalWS->move(351, lblHistorySignalWS->y());
    }
}

void HistoryPage::setPatientText(const QString& text) {
    lblPatientData->setText(text);
    // The label must fit its text before layoutPanels centres it on the button by its height.
    lblPatientData->adjustSize();
}

reports::HistoryView HistoryPage::reportView() const {
    reports::HistoryView view;
    view.plotName = options_->plotName();
    view.timeMode = options_->diurnal() ? 1 : 0;
    view.FirstDate = model_.FirstDate;
    view.LastDate = model_.LastDate;
    view.AutoScale = model_.AutoScale;
    // Asks whether the note itself was hidden, not whether it is on screen, so the answer holds
    // while another tab covers the page.
    view.outOfScaleShown = !lblOutScale->isHidden();
    return view;
}
