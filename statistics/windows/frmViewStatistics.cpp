/*
 * Shows the statistics window: lists for group, sex, race and plot, the range options, four
 * summary labels and the histogram. load() fills the lists without computing, the first show
 * computes once, and after that each choice runs CalculateStatistics(). That method keeps the
 * values, the top and the bins as members, from which ShowSummary() fills the labels and the
 * histogram view gets its copy. bActivated separates filling from use and must be false until the
 * window is shown.
 */
#include "statistics/windows/frmViewStatistics.h"

#include "charting/Canvas.h"
#include "charting/GraphLooks.h"
#include "core/Colours.h"
#include "core/IniFile.h"
#include "core/LocaleFormats.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/SettingsCatalog.h"
#include "core/Waiting.h"
#include "database/engine/Database.h"
#include "database/engine/Statement.h"
#include "statistics/Statistics.h"
#include "widgets/AppServices.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using app::makeControl;
using app::place;

namespace statistics {

namespace {
// The graph of 7000 twips beside the options, with the gaps the resize keeps
// (120 before, 210 after it); Close at 7080 under the range options.
constexpr int kDesignWidthTwips = 1920 + 120 + 7000 + 210;
// The height comes to 7740 twips, the one at which resizeEvent() puts Close exactly at its
// designed 7080.
constexpr int kDesignHeightTwips = 7080 + 600 + 60;
// The options whole beside a graph of 2000 twips: Close right under the range
// options, which end at 6600.
constexpr int kLeastWidthTwips = 1920 + 120 + 2000 + 210;
constexpr int kLeastHeightTwips = 6600 + 600 + 60;

// Places a caption with its list right below it. The pair takes 555 twips, and the callers step by
// 720, which leaves a gap of 165.
QComboBox* list(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* label = new QLabel(caption, parent);
    place(label, 120, top, 1800, 240);
    auto* box = makeControl<QComboBox>(parent, QString::fromLatin1(name));
    place(box, 120, top + 240, 1800, 315);
    return box;
}
}  // namespace

// The opaque attribute tells Qt not to erase the background before painting. The view must
// therefore cover its whole area itself, which it does because DrawHistogramFrame() starts by
// clearing the canvas.
HistogramView::HistogramView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Keeps its own bins and looks, so the view can repaint at any time without the window computing
// again. update() only schedules the painting.
void HistogramView::setData(std::vector<int> bins, int top, HistogramLooks looks) {
    bins_ = std::move(bins);
    top_ = top;
    looks_ = looks;
    update();
}

void HistogramView::paintEvent(QPaintEvent*) {
    charting::Canvas canvas(this);
    DrawHistogramFrame(canvas, bins_, top_, looks_);
    DrawHistogramBars(canvas, bins_, top_);
}

// Builds and places the controls but leaves the lists empty; load() has to run before the window
// is shown.
frmViewStatistics::frmViewStatistics(db::Database& db, const app::AppContext& context, QWidget* parent)
    : QWidget(parent), db_(db), context_(context), preferencesPath_(app::PreferencesFilePath(context)) {
    setObjectName("frmViewStatistics");
    setWindowTitle(QStringLiteral("View Statistics"));
    picOptions = makeControl<QWidget>(this, "picOptions");
    place(picOptions, 0, 0, 1920, 7800);
    cboGroups = list(picOptions, "cboGroups", QStringLiteral("Groups:"), 120);
    cboSex = list(picOptions, "cboSex", QStringLiteral("Sex:"), 840);
    cboRaces = list(picOptions, "cboRaces", QStringLiteral("Race:"), 1560);
    cboGraph = list(picOptions, "cboGraph", QStringLiteral("Plot:"), 2280);
    auto* fraStats = makeControl<QGroupBox>(picOptions, "fraStats", QStringLiteral("Statistics"));
    place(fraStats, 120, 3000, 1800, 2280);
    const char* titles[4] = {"Avg.:", "Std.Dev.:", "Min:", "Max:"};
    // Holds the addresses of the label members, so the loop can create each label and store it in
    // its member. The three arrays must keep the same order.
    QLabel** values[4] = {&lblAvg, &lblStdDev, &lblMin, &lblMax};
    const char* names[4] = {"lblAvg", "lblStdDev", "lblMin", "lblMax"};
    for (int i = 0; i < 4; ++i) {
        auto* title = new QLabel(QString::fromLatin1(titles[i]), fraStats);
        place(title, 60, 360 + 480 * i, 780, 300);
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *values[i] = makeControl<QLabel>(fraStats, QString::fromLatin1(names[i]));
        place(*values[i], 900, 360 + 480 * i, 840, 300);
        (*values[i])->setAlignment(Qt::AlignCenter);
        (*values[i])->setAutoFillBackground(true);
        (*values[i])->setBackgroundRole(QPalette::Highlight);
        (*values[i])->setForegroundRole(QPalette::HighlightedText);
    }
    auto* fraRange = makeControl<QGroupBox>(picOptions, "fraRange", QStringLiteral("Range"));
    place(fraRange, 120, 5400, 1800, 1200);
    opRange[0] = makeControl<QRadioButton>(fraRange, "opRange(0)", QStringLiteral("Default"));
    place(opRange[0], 120, 360, 1500, 300);
    opRange[1] = makeControl<QRadioButton>(fraRange, "opRange(1)", QStringLiteral("Full"));
    place(opRange[1], 120, 720, 1500, 300);
    // Set before the signals are connected; clicked would not be sent for a change made by code in
    // any case.
    opRange[0]->setChecked(true);
    cmdClose = makeControl<QPushButton>(picOptions, "cmdClose", QStringLiteral("Close"));
    place(cmdClose, 120, 7080, 1800, 600);
    picGraph = makeControl<HistogramView>(this, "picGraph");
    place(picGraph, 2040, 120, 7000, 6000);
    // Lower than this, Close would slide over the range options.
    setMinimumHeight(app::TwipsToPixels(kMinimumHeightTwips));

    // activated is sent for a choice by the user, not when code fills a list or sets its index.
    // The group list has a handler of its own because its choice is also saved.
    connect(cboGroups, &QComboBox::activated, this, &frmViewStatistics::cboGroups_Click);
    for (QComboBox* box : {cboSex, cboRaces, cboGraph})
        connect(box, &QComboBox::activated, this, [this] {
            if (bActivated) CalculateStatistics();
        });
    for (QRadioButton* option : opRange)
        connect(option, &QRadioButton::clicked, this, &frmViewStatistics::CalculateStatistics);
    connect(cmdClose, &QPushButton::clicked, this, &frmViewStatistics::closeView);
}

QSize frmViewStatistics::sizeHint() const {
    return {app::TwipsToPixels(kDesignWidthTwips), app::TwipsToPixels(kDesignHeightTwips)};
}

QSize frmViewStatistics::minimumSizeHint() const {
    return {app::TwipsToPixels(kLeastWidthTwips), app::TwipsToPixels(kLeastHeightTwips)};
}

void frmViewStatistics::closeView() { app::UnloadOwnWindow(this); }

// Sends unloaded at most once, however many ways lead to the close. The flag is set before the
// signal, so a receiver that causes another close does not trigger it again.
void frmViewStatistics::announceUnload() {
    if (unloadAnnounced_) return;
    unloadAnnounced_ = true;
    emit unloaded();
}

void frmViewStatistics::LoadStatisticsSettings() {
    // The saved number is a position in the group list, not a GroupID. It is only checked against
    // the list in fillGroups(), once the groups are known.
    LastGroupIndex = static_cast<int>(
        app::RoundHalfEven(app::ParseLeadingNumber(app::ReadIniValue(preferencesPath_, "Main", "LastGroup", "0"))));
    const charting::FrameLook frame = charting::ReadTrendGraphLook(context_).frame;
    looks_.scaleBack = frame.plotColour;
    looks_.line = frame.lineColour;
}

void frmViewStatistics::load() {
    app::ApplyLocaleFont(this);
    // Has to come before fillGroups(), which selects the saved position.
    LoadStatisticsSettings();
    values_.clear();
    bins_.clear();
    // Makes the next show compute afresh; until then a choice in the lists does nothing.
    bActivated = false;
    fillGroups();
    fillRaces();
    cboSex->clear();
    // The values of the entries are those stored in Patients.Sex, -1 for male and 0 for female.
    // The -1 at All is never used, since index 0 sets no filter.
    cboSex->addItem(QStringLiteral("All"), -1);
    cboSex->addItem(QStringLiteral("Male"), -1);
    cboSex->addItem(QStringLiteral("Female"), 0);
    cboGraph->clear();
    // The order must be that of the Quantity enumeration, because CalculateStatistics() casts the
    // index to it: index 2 is CH in both.
    cboGraph->addItems({"IOPg", "IOPcc", "CH", "CRF", "WS"});
}

void frmViewStatistics::fillGroups() {
    cboGroups->clear();
    cboGroups->addItem(QStringLiteral("All"), 1);
    db::Statement st(db_, QStringLiteral("SELECT GroupID, [Group] FROM Groups WHERE ReadOnly = 0 ORDER BY [Group]"));
    // A group itself named All, in any case of letters, is left out, because CalculateStatistics()
    // recognises the entry for all groups by its text.
    while (st.next())
        if (!st.isNull(1) && st.text(1).toUpper() != QLatin1String("ALL")) cboGroups->addItem(st.text(1), st.value(0));
    // Groups may have been added or removed since the position was saved. With 4 entries a saved 4
    // is out of range and falls back to All.
    const bool inList = LastGroupIndex >= 0 && LastGroupIndex < cboGroups->count();
    cboGroups->setCurrentIndex(inList ? LastGroupIndex : 0);
}

void frmViewStatistics::fillRaces() {
    cboRaces->clear();
    cboRaces->addItem(QStringLiteral("All"), -1);
    db::Statement st(db_, QStringLiteral("SELECT RaceID, Race FROM Races"));
    // A race without a name is not offered, as it would make an empty line in the list.
    while (st.next())
        if (!st.isNull(1)) cboRaces->addItem(st.text(1), st.value(0));
    cboRaces->setCurrentIndex(0);
}

// The first activation computes, once the window is on the screen. A close
// waiting meanwhile (the view's own, Alt+F4 on the main window, which closes
// the database too) leaves nothing to compute.
void frmViewStatistics::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (bActivated) return;
    // Set before the waiting events run, so another show during them does not start a second
    // calculation.
    bActivated = true;
    // The events may close and delete this window. The guarded pointer becomes null then, and it
    // must be tested before any member is read.
    const QPointer<frmViewStatistics> view(this);
    app::LetPendingEventsRun();
    if (!view || unloadAnnounced_) return;
    CalculateStatistics();
}

// Computes first, then saves the position of the chosen group for the next load().
void frmViewStatistics::cboGroups_Click() {
    if (!bActivated) return;
    CalculateStatistics();
    app::IniFile ini;
    ini.setPath(preferencesPath_);
    ini.setSection(QStringLiteral("Main"));
    ini.setKey(QStringLiteral("LastGroup"));
    ini.setValue(QString::number(cboGroups->currentIndex()));
}

// Turns the choices into a filter, queries, and refreshes the labels and the picture. The lists
// and Close are disabled while the query runs and enabled again before the results are shown.
void frmViewStatistics::CalculateStatistics() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    for (QWidget* w : std::initializer_list<QWidget*>{cboGroups, cboSex, cboRaces, cboGraph, cmdClose})
        w->setEnabled(false);
    Filter filter;
    if (cboGroups->currentText().toUpper() != QLatin1String("ALL")) filter.groupId = cboGroups->currentData().toInt();
    // Index 0 is All and leaves the filter empty. An empty list gives -1 and does the same.
    if (cboSex->currentIndex() > 0) filter.sex = cboSex->currentData().toInt();
    if (cboRaces->currentIndex() > 0) filter.raceId = cboRaces->currentData().toInt();
    // With nothing chosen the index is -1, which max() turns into 0, that is IOPg.
    const auto quantity = static_cast<Quantity>(std::max(cboGraph->currentIndex(), 0));
    values_ = QueryValues(db_, quantity, filter);
    // No values give top 0 and no bins, whichever range is chosen, so the labels go blank and just
    // the frame is drawn. With values, IOPg in the default range gets top 50 and 51 bins.
    top_ = values_.empty() ? 0 : RangeTop(values_, quantity, opRange[1]->isChecked());
    bins_ = values_.empty() ? std::vector<int>{} : BinCounts(values_, top_);
    for (QWidget* w : std::initializer_list<QWidget*>{cboGroups, cboSex, cboRaces, cboGraph, cmdClose})
        w->setEnabled(true);
    // Uses values_ and top_, so it must follow their assignment above.
    ShowSummary();
    picGraph->setData(bins_, top_, looks_);
    QGuiApplication::restoreOverrideCursor();
}

// A figure that could not be computed gives an empty text, which also removes the one from the
// previous choice.
void frmViewStatistics::ShowSummary() {
    const Summary s = Summarize(values_, top_);
    const QString separator = app::currentLocaleSettings().decimalSeparator;
    lblAvg->setText(SummaryText(s.average, separator));
    lblStdDev->setText(SummaryText(s.deviation, separator));
    lblMin->setText(SummaryText(s.minimum, separator));
    lblMax->setText(SummaryText(s.maximum, separator));
}

void frmViewStatistics::keyPressEvent(QKeyEvent* e) {
    // Escape acts like the Close button; other keys go on to the base class, or they would be lost
    // to the parent.
    if (e->key() == Qt::Key_Escape) closeView();
    else QWidget::keyPressEvent(e);
}

// The window never gets lower than its minimum height; the graph fills the
// rest. Where the window is held lower (maximized in a low window area) it
// keeps its previous layout.
void frmViewStatistics::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (height() < minimumHeight()) return;
    const int side = app::TwipsToPixels(1920);
    picOptions->resize(side, height());
    // The 330 twips are the gap of 120 before the graph and 210 after it. At the design width of
    // 9250 the graph gets 9250 - 1920 - 330 = 7000. The lower bound of 1 keeps a narrow window
    // from giving a negative size.
    picGraph->setGeometry(side + app::TwipsToPixels(120), app::TwipsToPixels(120),
                          std::max(1, width() - side - app::TwipsToPixels(330)),
                          std::max(1, height() - app::TwipsToPixels(240)));
    // Close stays 60 twips above the bottom edge: at a height of 7740 it stands at 7740 - 600 - 60
    // = 7080.
    cmdClose->move(cmdClose->x(), std::max(0, picOptions->height() - cmdClose->height() - app::TwipsToPixels(60)));
}

void frmViewStatistics::closeEvent(QCloseEvent* e) {
    // Covers closes that do not come from the Close button or Escape; a repeated close announces
    // nothing new.
    announceUnload();
    QWidget::closeEvent(e);
}

}  // namespace statistics
