// The commands of the File, View, Window and Help menus (and their toolbar
// buttons): measure, open, print, the statistics view, the window arrangement
// and the About box.
#include "app/frmMain.h"
#include "widgets/BoxAnswers.h"

#include "app/DatabaseConnection.h"
#include "app/frmSplash.h"
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/Prompts.h"
#include "core/SettingsCatalog.h"
#include "core/Waiting.h"
#include "database/engine/Database.h"
#include "options/windows/frmAbout.h"
#include "patients/windows/frmSelectPatient.h"
#include "review/windows/frmViewMeasurements.h"
#include "statistics/windows/frmViewStatistics.h"
#include "widgets/AppServices.h"
#include "widgets/CascadeLayout.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// Measure: the patient to measure (or a quick session) from the list, then the
// measuring panel. A window that stays open does not stop the command.
void frmMain::NewMeasure() {
    clearWindowArea();
    if (!showPatientList(widgets::PatientListMode::Measure)) return;
    app::appContext().CurrentPatientID = frmSelectPatient_->QuickMeasureMode() ? 0 : frmSelectPatient_->PatientID();
    openMeasuringPanel(app::appContext().CurrentPatientID);
}

void frmMain::NewQuickMeasure() { openMeasuringPanel(0); }

// Open: a patient from the list, then the review window on an emptied window
// area. A cancelled list leaves the open child windows as they are.
void frmMain::OpenPatient() {
    app::CloseSplash();
    if (!showPatientList(widgets::PatientListMode::Open)) return;
    app::UnloadAllChildForms(mdiArea_);
    // The closed windows go before the review window comes. Alt+F4 waiting
    // meanwhile closes the main window, and its database with it.
    app::LetPendingEventsRun();
    if (unloaded_) return;
    const int patientId = frmSelectPatient_->PatientID();
    app::appContext().CurrentPatientID = patientId;
    frmViewMeasurements* review = newReviewWindow();
    if (review->LoadMeasurements(patientId)) {
        showChild(review);
        return;
    }
    // A read that failed has been told by the window: the patient may well have measures.
    if (!review->readFailed())
        app::prompts().message(QStringLiteral("There are no measurements for this patient."), app::MsgButtons::OK,
                               app::MsgIcon::Information);
    enablePrint(false);
    review->close();
}

// Print belongs to the measuring panel while a session runs (its session
// printout), else to the review window.
void frmMain::printMeasurements() {
    if (measuringPanel_) {
        measuringPanel_->PrintMeasurements();
        return;
    }
    if (auto* review = app::forms().find<frmViewMeasurements>(QStringLiteral("frmViewMeasurements")))
        review->PrintMeasurements();
}

// The statistics view: a second run of the command closes it. The view opens
// over a window area emptied of other child windows.
void frmMain::ReviewStatistics() {
    if (statistics_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(statistics_->parentWidget())) sub->close();
        else statistics_->close();
        return;
    }
    setStatisticsMarks(true);
    clearWindowArea();
    auto* view = new statistics::frmViewStatistics(db::DBConnection(), app::appContext());
    statistics_ = view;
    connect(view, &statistics::frmViewStatistics::unloaded, this, &frmMain::statisticsUnloaded);
    QMdiSubWindow* sub = addChild(view);
    view->load();
    sub->showMaximized();
}

// The view's unload clears the marks and closes the other child windows, never
// the main window or the hidden patient list.
void frmMain::statisticsUnloaded() {
    setStatisticsMarks(false);
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if (!statistics_ || sub->widget() != statistics_) sub->close();
    statistics_.clear();  // unloaded, though deleted only later: the next run opens a new view
}

// The part of the window area the child windows are arranged in: the
// measuring panel, while it is docked, covers the area's left strip.
QRect frmMain::areaBesidePanel() const {
    QRect free = mdiArea_->viewport()->rect();
    if (measuringPanel_ && measuringPanel_->isVisible())
        free.setLeft(mdiArea_->viewport()->mapFrom(this, measuringPanel_->geometry().topRight()).x() + 1);
    return free;
}

// Cascade keeps every child window at a usable size, beside the panel.
void frmMain::cascade() { app::CascadeSubWindows(*mdiArea_, areaBesidePanel()); }

// Tile Horizontal stacks the child windows one above the other, each the full
// width of the area beside the panel, the topmost first; the area's own tiling
// makes a grid. Minimised windows keep their place.
void frmMain::tileHorizontally() {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* child : mdiArea_->subWindowList(QMdiArea::StackingOrder))
        if (child->isVisible() && !child->isMinimized()) windows.prepend(child);
    const QRect area = areaBesidePanel();
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        if (windows[i]->isMaximized()) windows[i]->showNormal();
        const int top = area.height() * i / count;
        windows[i]->setGeometry(area.left(), top, area.width(), area.height() * (i + 1) / count - top);
    }
}

void frmMain::about() {
    app::CloseSplash();
    options::frmAbout dialog(app::prompts(), this);
    app::RunToAnswer(dialog);
}
