#pragma once

// Where the keys of the main window are, as a person sees them: on a toolbar
// button, or on a control named by its name.
#include "app/frmMain.h"
#include "tests/support/PersonKeys.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>

#include <string>

// "toolbar <key>" for a button of the main window's toolbar, else the focused
// control's name ("(nothing)" when no control has the keys).
inline std::string whereTheKeysAre(const frmMain& main) {
    const std::string named = testing_support::focusedName().toStdString();  // once the screen has caught up
    const QWidget* focus = QApplication::focusWidget();
    const auto* bar = main.findChild<QToolBar*>(QStringLiteral("tlbToolBar"));
    for (const char* key : {"measure", "open", "print", "export", "demopuff", "tools", "about"})
        if (focus && bar && focus == bar->widgetForAction(main.toolbarButton(QString::fromLatin1(key))))
            return std::string("toolbar ") + key;
    return named;
}
