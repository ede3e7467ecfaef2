#pragma once

#include "core/AppContext.h"
#include "core/IniFile.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsTestFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace graph_dialog_tests {

// A control of a window by its name; a missing one fails the test.
template <typename T>
T* control(const QWidget* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found) throw std::runtime_error("no control " + name.toStdString());
    return found;
}

inline void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// Option buttons and check boxes take clicks on their indicator.
inline void clickIndicator(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

inline void clickTab(QTabBar* tabs, int index) {
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

// Replaces the text of a box as a user does: select it all, then type.
inline void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Picks an entry of a drop-down list with the keyboard.
inline void chooseItem(QComboBox* list, int index) {
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
}

// The data folders of one test in a fresh temporary folder, and scripted
// answers for every message and colour choice.
class GraphDialogTest : public SettingsFolderTest {
protected:
    // A key of [Graphics Properties]; "" when it is missing.
    QString preference(const QString& key) const {
        app::IniFile ini;
        ini.setPath(preferencesPath());
        ini.setSection("Graphics Properties");
        ini.setKey(key);
        return ini.Value();
    }

    testing_support::ScriptedPrompts script_;
};

}  // namespace graph_dialog_tests
