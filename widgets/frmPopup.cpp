/*
 * Builds two menus once and reuses them for each popup. A chosen action is wired straight to one
 * of the class's own signals, so owners connect to frmPopup and not to the menu entries. Object
 * names tie the construction code to item, which finds entries by them.
 */
#include "widgets/frmPopup.h"

#include "widgets/BoxAnswers.h"

#include <QCursor>
#include <QMenu>

frmPopup::frmPopup(QObject* parent) : QObject(parent) {
    setObjectName("frmPopup");
    mnuMeasure_ = new QMenu(QStringLiteral("Measure"));
    mnuMeasure_->setObjectName("mnuMeasure");
    QAction* deleteItem = addItem(mnuMeasure_, "mnuMeasureDelete", "Delete", &frmPopup::PopupMeasureDelete);
    addItem(mnuMeasure_, "mnuMeasureDeleteSess", "Delete Session", &frmPopup::PopupMeasureDeleteSess);
    addItem(mnuMeasure_, "mnuMeasureDeleteBSV", "Delete BSV", &frmPopup::PopupMeasureDeleteBSV);
    mnuMeasure_->addSeparator()->setObjectName("mnuMeasureSep");
    // The null event leaves this entry unconnected, so choosing it closes the menu and raises
    // nothing.
    addItem(mnuMeasure_, "mnuMeasureCancel", "Cancel", nullptr);
    mnuMeasure_->setDefaultAction(deleteItem);

    mnuPlot_ = new QMenu(QStringLiteral("Plot"));
    mnuPlot_->setObjectName("mnuPlot");
    QAction* signalItem = addItem(mnuPlot_, "mnuPlotSignal", "Signal", &frmPopup::PopupPlotSignal);
    addItem(mnuPlot_, "mnuPlotDM", "Deviation from the mean", &frmPopup::PopupPlotDM);
    addItem(mnuPlot_, "mnuPlotKCScore", "KC Score", &frmPopup::PopupPlotKCScore);
    mnuPlot_->addSeparator()->setObjectName("mnuPlotSep");
    addItem(mnuPlot_, "mnuPlotCancel", "Cancel", nullptr);
    mnuPlot_->setDefaultAction(signalItem);
}

// A QMenu takes only a widget as parent and this host is a plain QObject, so the menus have no
// parent to delete them.
frmPopup::~frmPopup() {
    delete mnuMeasure_;
    delete mnuPlot_;
}

QAction* frmPopup::addItem(QMenu* menu, const QString& name, const QString& caption, void (frmPopup::*event)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    // Connects signal to signal: triggered re-emits the given event without a slot between.
    if (event) connect(action, &QAction::triggered, this, event);
    return action;
}

// Compares names exactly, case included, and searches both menus; an unknown name gives nullptr,
// so check before use.
QAction* frmPopup::item(const QString& name) const {
    for (QMenu* menu : {mnuMeasure_, mnuPlot_})
        for (QAction* action : menu->actions())
            if (action->objectName() == name) return action;
    return nullptr;
}

void frmPopup::ShowPopupMeasure() { ShowPopupMeasure(QCursor::pos()); }

void frmPopup::ShowPopupMeasure(const QPoint& at) { app::RunToAnswer(*mnuMeasure_, at); }

void frmPopup::ShowPopupPlot() { app::RunToAnswer(*mnuPlot_, QCursor::pos()); }
