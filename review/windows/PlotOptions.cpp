/*
 * Runs the folding panel where the user chooses a plot, its time axis, the days and the eye, and
 * reports each choice to its owner by signal. A chosen plot decides whether the time choice is
 * offered, and Diurnal in turn offers the days, which are read from the database when first
 * needed. Selections made in code hold back the list's signals, and the panel then sends its own.
 */
#include "review/windows/PlotOptions.h"

#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "core/Paths.h"
#include "review/GraphPreferences.h"
#include "review/MeasureStore.h"
#include "review/ReviewModel.h"
#include "review/windows/PanelControls.h"
#include "review/windows/TitleBar.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

using app::makeControl;
using app::place;
using review::panels::caption;
using review::panels::indexed;

PlotOptions::PlotOptions(QWidget* page, db::Database& db, review::ReviewModel& model, app::AppContext& context)
    : QObject(page), db_(db), model_(model), context_(context) {
    // The controls get their first values before any handler is connected, so building the panel
    // reports no choice.
    build(page);
    connectControls();
}

void PlotOptions::build(QWidget* page) {
    tbPlot = review::panels::panelBar(page, "tbPlot", QStringLiteral("Plot Options"));
    place(tbPlot, 0, 3000, 7335, 2280);
    caption(tbPlot, "lblPlot", QStringLiteral("Plot"), 120, 540, 600, 285);
    cboPlot = makeControl<QComboBox>(tbPlot, "cboPlot");
    place(cboPlot, 780, 500, 1800, 330);
    lblTime = caption(tbPlot, "lblTime", QStringLiteral("Time"), 120, 960, 600, 285);
    cboTime = makeControl<QComboBox>(tbPlot, "cboTime");
    cboTime->addItems({QStringLiteral("By Date"), QStringLiteral("Diurnal")});
    place(cboTime, 780, 920, 1800, 330);
    lblDays = caption(tbPlot, "lblDays", QStringLiteral("Days"), 2760, 540, 600, 285);
    lstDates = makeControl<app::SelectionByKeys<QListWidget>>(tbPlot, "lstDates");
    lstDates->setSelectionMode(QAbstractItemView::MultiSelection);
    place(lstDates, 3360, 500, 1800, 1300);
    chkSelectAllDates = makeControl<QCheckBox>(tbPlot, "chkSelectAllDates", QStringLiteral("Select all dates"));
    // The third, greyed state can be set through setSelectAllDates; a click cannot leave the box
    // in it.
    chkSelectAllDates->setTristate(true);
    place(chkSelectAllDates, 3360, 1860, 1800, 285);
    enableDays(false);
    auto* frame = makeControl<QGroupBox>(tbPlot, "fraEye", QStringLiteral("Eye Selection"));
    place(frame, 5400, 450, 1500, 1400);
    const char* eyes[3] = {"Right", "Left", "Both"};
    // The order Right, Left, Both is relied on by eyeChoice and chooseBothEyes, which go by index.
    for (int i = 0; i < 3; ++i) {
        opEye[static_cast<size_t>(i)] = makeControl<QRadioButton>(frame, indexed("opEye", i), QString::fromLatin1(eyes[i]));
        place(opEye[static_cast<size_t>(i)], 120, 300 + i * 330, 1200, 285);
    }
    opEye[2]->setChecked(true);
}

void PlotOptions::connectControls() {
    connect(tbPlot, &TitleBar::Expand, this, &PlotOptions::optionsFolded);
    for (QRadioButton* option : opEye)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // A change of eye toggles two buttons, one off and one on; only the one going on
            // reports, so the owner hears of it once.
            if (on) emit eyeChosen();
        });
    // This signal also comes when code changes the index, so choosePlot and chooseByDate run the
    // same handlers as the user does. Choosing the entry already current runs nothing.
    connect(cboPlot, &QComboBox::currentIndexChanged, this, [this] { cboPlot_Click(); });
    connect(cboTime, &QComboBox::currentIndexChanged, this, [this] { cboTime_Click(); });
    // This covers the mouse only; selection by keys is reported through the callback below.
    connect(lstDates, &QListWidget::itemClicked, this, [this] { emit daysChosen(); });
    lstDates->onSelectionByKeys([this] { emit daysChosen(); });
    connect(chkSelectAllDates, &QCheckBox::clicked, this, [this] {
        // A click never leaves the box greyed: from unchecked or greyed it selects every date.
        if (chkSelectAllDates->checkState() == Qt::PartiallyChecked) chkSelectAllDates->setCheckState(Qt::Checked);
        chkSelectAllDates_Click();
    });
}

void PlotOptions::load(const QStringList& plots) {
    const QSignalBlocker block(cboPlot);
    cboPlot->clear();
    cboPlot->addItems(plots);
    // Filling an empty combo box makes its first entry current; this leaves no plot chosen until
    // choosePlot or the user picks one.
    cboPlot->setCurrentIndex(-1);
}

void PlotOptions::choosePlot(int index) {
    if (index >= 0 && index < cboPlot->count()) cboPlot->setCurrentIndex(index);
}

QString PlotOptions::plotName() const { return cboPlot->currentText(); }

// The axes are read from the settings file at each call, by the plot's name. With no plot chosen
// they are the default ones.
review::PlotAxes PlotOptions::plotAxes() const {
    if (cboPlot->currentIndex() < 0) return {};
    return review::ReadPlotAxes(app::JoinPath(context_.SharedDataFolder, QStringLiteral("Settings.ini")),
                                cboPlot->currentText());
}

void PlotOptions::chooseByDate() { cboTime->setCurrentIndex(0); }

// Index 1 is Diurnal and 0 is By Date, in the order build adds them.
bool PlotOptions::diurnal() const { return cboTime->currentIndex() == 1; }

bool PlotOptions::daysOffered() const { return cboTime->isEnabled(); }

std::set<QDate> PlotOptions::chosenDays() const {
    std::set<QDate> days;
    // The day comes from the item's data, not its text, so the date format shown does not matter.
    for (QListWidgetItem* item : lstDates->selectedItems()) days.insert(item->data(Qt::UserRole).toDate());
    return days;
}

int PlotOptions::chosenDayCount() const { return static_cast<int>(lstDates->selectedItems().size()); }

int PlotOptions::dayCount() const { return lstDates->count(); }

void PlotOptions::chooseBothEyes() { opEye[2]->setChecked(true); }

void PlotOptions::enableEyeChoice(bool enabled) {
    for (QRadioButton* option : opEye) option->setEnabled(enabled);
}

review::EyeChoice PlotOptions::eyeChoice() const {
    if (opEye[0]->isChecked()) return review::EyeChoice::Right;
    if (opEye[1]->isChecked()) return review::EyeChoice::Left;
    return review::EyeChoice::Both;
}

void PlotOptions::enableDays(bool enabled) {
    lstDates->setEnabled(enabled);
    chkSelectAllDates->setEnabled(enabled);
    lblDays->setEnabled(enabled);
}

void PlotOptions::cboPlot_Click() {
    const bool time = plotAxes().xIsTime();
    cboTime->setEnabled(time);
    lblTime->setEnabled(time);
    // The days can be chosen only when the plot runs over time and Diurnal is set.
    enableDays(time && diurnal());
    model_.AutoScale = false;
    // The time choice itself has not changed, so its handler would not run by itself; calling it
    // fills the days if Diurnal is already set.
    if (time) cboTime_Click();
    emit plotChanged(true);
}

void PlotOptions::cboTime_Click() {
    if (diurnal()) {
        // Days once listed are kept, so going back and forth between By Date and Diurnal does not
        // read them again.
        if (lstDates->count() == 0) {
            app::WaitCursor busy;
            LoadSessionDates();
        }
        // This matters when the box below is already checked: setSelectAllDates then does nothing,
        // and the first day might be left unselected.
        if (lstDates->count() > 0 && !lstDates->item(0)->isSelected()) {
            {
                const QSignalBlocker block(lstDates);
                lstDates->item(0)->setSelected(true);
            }
            emit daysChosen();
        }
        // With the box unchecked and four days listed, this selects all four, then sends
        // daysChosen and allDatesClicked before plotChanged goes out.
        setSelectAllDates(1);
    }
    emit plotChanged(true);
    enableDays(cboTime->isEnabled() && diurnal());
}

// Setting the box in code runs its handler when the state changes.
void PlotOptions::setSelectAllDates(int state) {
    // 1 checks the box, 2 greys it, and any other value unchecks it.
    const Qt::CheckState want = state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    if (chkSelectAllDates->checkState() == want) return;
    chkSelectAllDates->setCheckState(want);
    // The box's clicked signal comes from the user's clicks only, so the handler is called here.
    chkSelectAllDates_Click();
}

void PlotOptions::chkSelectAllDates_Click() {
    app::WaitCursor busy;
    const Qt::CheckState state = chkSelectAllDates->checkState();
    // A greyed box leaves the days as they are selected and sends only allDatesClicked.
    if (state != Qt::PartiallyChecked) {
        {
            // The list stays quiet while its items change one by one; a single daysChosen follows
            // for them all.
            const QSignalBlocker block(lstDates);
            for (int i = 0; i < lstDates->count(); ++i) lstDates->item(i)->setSelected(state == Qt::Checked);
        }
        emit daysChosen();
    }
    emit allDatesClicked();
}

void PlotOptions::LoadSessionDates() {
    lstDates->clear();
    // A failed read lists no day rather than some of them.
    const db::ReadResult<std::vector<QDate>> days = review::ReadSessionDates(db_, model_.ViewPatientID);
    // A list left empty is read again the next time cboTime_Click runs with Diurnal set.
    if (!days.ok()) emit readFailed(days.error);
    for (const QDate& day : days.value) {
        // Giving the list as parent adds the item to it and hands over its ownership.
        auto* item = new QListWidgetItem(app::FormatDate(day.startOfDay(), app::GetShortDatePattern()), lstDates);
        item->setData(Qt::UserRole, day);
    }
}
