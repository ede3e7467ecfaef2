/*
 * Builds the main window around a central QMdiArea that holds the child windows, then enters it in
 * the form registry.
 */
#include "app/mainwindow/frmMain.h"

#include "app/core/FormRegistry.h"
#include "app/core/Prompts.h"

#include <QMdiArea>

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle(app::ApplicationTitle);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("mdiArea");
    setCentralWidget(mdiArea_);
    resize(1024, 768);
    app::forms().add(this);
}
