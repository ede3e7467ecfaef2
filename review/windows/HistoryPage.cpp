#include "review/windows/HistoryPage.h"

#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "core/Paths.h"
#include "review/GraphPreferences.h"
#include "review/MeasureStore.h"
#include "review/ReviewModel.h"
#include "review/windows/FailedRead.h"
#include "review/windows/PanelControls.h"
#include "review/windows/PictureBox.h"
#include "review/windows/Shape.h"
#include "review/windows/TitleBar.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using app::makeControl;
using app::place;
using app::PixelsToTwips;
using app::TwipsToPixels;
using review::panels::caption;
using review::panels::indexed;

namespace {

const char* const HistoryValueNames[5] = {"lblIOPCC", "lblIOPG", "lblCH", "lblCRF", "lblCCT"};

}  // namespace

HistoryPage::HistoryPage(db::Database& db, review::ReviewModel& model, const review::GraphPreferences& prefs,
                         app::AppContext& context, app::Prompts& prompts, app::FormRegistry& forms, QWidget* parent)
    : QWidget(parent), db_(db), model_(model), prefs_(prefs), context_(context), prompts_(prompts), forms_(forms) {
    setObjectName("picGraph(1)");
    buildGraph();
    buildValuePanel();
    buildPlotPanel();
    tmrSelection = makeControl<QTimer>(this, "tmrSelection");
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
    lblOutScale->adjustSize();
    lblPatientData = makeControl<QLabel>(picHistory, "lblPatientData");
    lblPatientData->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpSelection = makeControl<Shape>(picHistory, "shpSelection");
    shpSelection->setBorderWidth(2);
    shpSelection->hide();
}

void HistoryPage::buildValuePanel() {
    picHistoryData = makeControl<QFrame>(this, "picHistoryData");
    place(picHistoryData, 0, 0, 7335, 1590);
    for (int k = 0; k < 5; ++k) {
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
    picHistorySignal->setScale(2190, 1095);
    place(picHistorySignal, 300 * 15, 240, 2190, 1095);
    lblUnitsHistory = caption(picHistoryData, "lblUnitsHistory", QStringLiteral("IOPcc, IOPg, CH and CRF units in mmHg."),
                              120, 1590 - 270, 5000, 240);
}

void HistoryPage::buildPlotPanel() {
    tbPlot = review::panels::panelBar(this, "tbPlot", QStringLiteral("Plot Options"));
    place(tbPlot, 0, 3000, 7335, 2280);
    caption(tbPlot, "lblPlot", QStringLiteral("Plot"), 120, 540, 600, 285);
    cboPlot = makeControl<QComboBox>(tbPlot, "cboPlot");
    place(cboPlot, 780, 500, 1800, 330);
    lblTime = caption(tbPlot, "lblTime", QStringLiteral("Time"), 120, 960, 600, 285);
    cboTime = makeControl<QComboBox>(tbPlot, "cboTime");
    cboTime->addItems({QStringLiteral("By Date"), QStringLiteral("Diurnal")});
    place(cboTime, 780, 920, 1800, 330);
    lblDays = caption(tbPlot, "lblDays", QStringLiteral("Days"), 2760, 540, 600, 285);
    lstDates = makeControl<QListWidget>(tbPlot, "lstDates");
    lstDates->setSelectionMode(QAbstractItemView::MultiSelection);
    place(lstDates, 3360, 500, 1800, 1300);
    chkSelectAllDates = makeControl<QCheckBox>(tbPlot, "chkSelectAllDates", QStringLiteral("Select all dates"));
    chkSelectAllDates->setTristate(true);
    place(chkSelectAllDates, 3360, 1860, 1800, 285);
    enableDays(false);
    auto* frame = makeControl<QGroupBox>(tbPlot, "fraEye", QStringLiteral("Eye Selection"));
    place(frame, 5400, 450, 1500, 1400);
    const char* eyes[3] = {"Right", "Left", "Both"};
    for (int i = 0; i < 3; ++i) {
        opEye[static_cast<size_t>(i)] = makeControl<QRadioButton>(frame, indexed("opEye", i), QString::fromLatin1(eyes[i]));
        place(opEye[static_cast<size_t>(i)], 120, 300 + i * 330, 1200, 285);
    }
    opEye[2]->setChecked(true);
}

void HistoryPage::connectControls() {
    connect(tbPlot, &TitleBar::Expand, this, &HistoryPage::optionsFolded);
    for (QRadioButton* option : opEye)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) emit eyeChosen();
        });
    connect(cboPlot, &QComboBox::currentIndexChanged, this, [this] { cboPlot_Click(); });
    connect(cboTime, &QComboBox::currentIndexChanged, this, [this] { cboTime_Click(); });
    connect(lstDates, &QListWidget::itemClicked, this, [this] { emit daysChosen(); });
    connect(chkSelectAllDates, &QCheckBox::clicked, this, [this] {
        // A click never leaves the box greyed: from unchecked or greyed it selects every date.
        if (chkSelectAllDates->checkState() == Qt::PartiallyChecked) chkSelectAllDates->setCheckState(Qt::Checked);
        chkSelectAllDates_Click();
    });
    connect(tmrSelection, &QTimer::timeout, this, &HistoryPage::tmrSelection_Timer);
    connect(cmdSizeScale, &QPushButton::clicked, this, &HistoryPage::cmdSizeScale_Click);
    connect(cmdDrawProperties, &QPushButton::clicked, this, &HistoryPage::cmdDrawProperties_Click);
    connect(picHistory, &PictureBox::mouseMoved, this, &HistoryPage::picHistory_MouseMove);
    connect(picHistory, &PictureBox::mousePressed, this, [this] { hoverShown_ = false; });
}

void HistoryPage::load(const QStringList& plots, bool noPachymeter) {
    {
        const QSignalBlocker block(cboPlot);
        cboPlot->clear();
        cboPlot->addItems(plots);
        cboPlot->setCurrentIndex(-1);
    }
    if (!noPachymeter) {
        lblUnitsHistory->setText(QStringLiteral("IOPcc, IOPg, CH and CRF units in mmHg., CCT units in \u00b5m."));
        return;
    }
    picHistoryData->resize(picHistoryData->width(), TwipsToPixels(1440));
    lblUnitsHistory->move(lblUnitsHistory->x(), picHistoryData->height() - lblUnitsHistory->height());
    historyValues[4]->hide();
    historyBanners[4]->hide();
}

void HistoryPage::layoutPanels() {
    const int h = PixelsToTwips(height());
    const int historyH = h - tbPlot->CurrentHeight() - PixelsToTwips(picHistoryData->height()) - 120;
    if (historyH > 0) picHistory->setGeometry(0, 0, width(), TwipsToPixels(historyH));
    picHistoryData->setGeometry(0, picHistory->height() + TwipsToPixels(60), width(), picHistoryData->height());
    tbPlot->setGeometry(0, TwipsToPixels(h - tbPlot->CurrentHeight()), width(), TwipsToPixels(tbPlot->CurrentHeight()));
    cmdDrawProperties->move(0, picHistory->height() - cmdDrawProperties->height());
    lblPatientData->move(cmdDrawProperties->width() + 4,
                         cmdDrawProperties->y() + (cmdDrawProperties->height() - lblPatientData->height()) / 2);
    cmdSizeScale->move(picHistory->width() - cmdSizeScale->width() - 1, picHistory->height() - cmdSizeScale->height() - 1);
    lblOutScale->move(cmdSizeScale->x() - lblOutScale->width(), cmdSizeScale->y() - lblOutScale->height());
    if (context_.bNoPachymeter) {
        picHistorySignal->move(240, picHistorySignal->y());
        lblHistorySignal->move(240, lblHistorySignal->y());
        lblHistorySignalWS->move(351, lblHistorySignalWS->y());
    }
}

void HistoryPage::choosePlot(int index) {
    if (index >= 0 && index < cboPlot->count()) cboPlot->setCurrentIndex(index);
}

void HistoryPage::chooseByDate() { cboTime->setCurrentIndex(0); }

void HistoryPage::chooseBothEyes() { opEye[2]->setChecked(true); }

void HistoryPage::enableEyeChoice(bool enabled) {
    for (QRadioButton* option : opEye) option->setEnabled(enabled);
}

review::EyeChoice HistoryPage::eyeChoice() const {
    if (opEye[0]->isChecked()) return review::EyeChoice::Right;
    if (opEye[1]->isChecked()) return review::EyeChoice::Left;
    return review::EyeChoice::Both;
}

bool HistoryPage::diurnal() const { return cboTime->currentIndex() == 1; }

bool HistoryPage::daysOffered() const { return cboTime->isEnabled(); }

std::set<QDate> HistoryPage::chosenDays() const {
    std::set<QDate> days;
    for (QListWidgetItem* item : lstDates->selectedItems()) days.insert(item->data(Qt::UserRole).toDate());
    return days;
}

int HistoryPage::chosenDayCount() const { return static_cast<int>(lstDates->selectedItems().size()); }

int HistoryPage::dayCount() const { return lstDates->count(); }

void HistoryPage::setPatientText(const QString& text) {
    lblPatientData->setText(text);
    lblPatientData->adjustSize();
}

review::PlotAxes HistoryPage::plotAxes() const {
    if (cboPlot->currentIndex() < 0) return {};
    return review::ReadPlotAxes(app::JoinPath(context_.SharedDataFolder, QStringLiteral("Settings.ini")),
                                cboPlot->currentText());
}

void HistoryPage::enableDays(bool enabled) {
    lstDates->setEnabled(enabled);
    chkSelectAllDates->setEnabled(enabled);
    lblDays->setEnabled(enabled);
}

void HistoryPage::cboPlot_Click() {
    const bool time = plotAxes().xIsTime();
    cboTime->setEnabled(time);
    lblTime->setEnabled(time);
    enableDays(time && diurnal());
    model_.AutoScale = false;
    if (time) cboTime_Click();
    emit plotChanged(true);
}

void HistoryPage::cboTime_Click() {
    if (diurnal()) {
        if (lstDates->count() == 0) {
            app::WaitCursor busy;
            LoadSessionDates();
        }
        if (lstDates->count() > 0 && !lstDates->item(0)->isSelected()) {
            {
                const QSignalBlocker block(lstDates);
                lstDates->item(0)->setSelected(true);
            }
            emit daysChosen();
        }
        setSelectAllDates(1);
    }
    emit plotChanged(true);
    enableDays(cboTime->isEnabled() && diurnal());
}

// Setting the box in code runs its handler when the state changes.
void HistoryPage::setSelectAllDates(int state) {
    const Qt::CheckState want = state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    if (chkSelectAllDates->checkState() == want) return;
    chkSelectAllDates->setCheckState(want);
    chkSelectAllDates_Click();
}

void HistoryPage::chkSelectAllDates_Click() {
    app::WaitCursor busy;
    const Qt::CheckState state = chkSelectAllDates->checkState();
    if (state != Qt::PartiallyChecked) {
        {
            const QSignalBlocker block(lstDates);
            for (int i = 0; i < lstDates->count(); ++i) lstDates->item(i)->setSelected(state == Qt::Checked);
        }
        emit daysChosen();
    }
    emit allDatesClicked();
}

void HistoryPage::LoadSessionDates() {
    lstDates->clear();
    // A failed read lists no day rather than some of them.
    const db::ReadResult<std::vector<QDate>> days = review::ReadSessionDates(db_, model_.ViewPatientID);
    review::TellFailedRead(prompts_, days.error);
    for (const QDate& day : days.value) {
        auto* item = new QListWidgetItem(app::FormatDate(day.startOfDay(), app::GetShortDatePattern()), lstDates);
        item->setData(Qt::UserRole, day);
    }
}

reports::HistoryView HistoryPage::reportView() const {
    reports::HistoryView view;
    view.plotName = cboPlot->currentText();
    view.timeMode = diurnal() ? 1 : 0;
    view.FirstDate = model_.FirstDate;
    view.LastDate = model_.LastDate;
    view.AutoScale = model_.AutoScale;
    view.outOfScaleShown = !lblOutScale->isHidden();
    return view;
}
