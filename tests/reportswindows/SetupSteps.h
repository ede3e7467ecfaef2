#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QComboBox;
class QWidget;

namespace reportswindows_tests {

// Runs steps on the first modal window that comes up over the print dialog,
// noting its name; a window the steps leave open is closed.
class SetupWatch {
public:
    SetupWatch(QWidget* printDialog, std::function<void(QWidget*)> steps);
    QString shown;  // the window's name, or its class when it has none

private:
    QTimer timer_;
};

// Opens the list with a click, moves the pointer onto the entry and clicks
// it, as a person chooses.
void chooseByClicks(QComboBox* box, const QString& text);

// What a choice of the printer setup shows: its text, "greyed " before it
// when the printer cannot honour it.
QString offered(QWidget* setup, const char* name);

// The entries of a list of the printer setup.
QStringList entriesOf(QWidget* setup, const char* name);

// What the printer setup window shows.
struct SetupLook {
    QString title;
    QStringList buttons;
    QStringList printers;
    QString printer;
    QString paper;
    QString source;
    QStringList orientations;  // the captions of its orientation choices
    QString orientation;       // the one chosen
    QString copies, sides, color;
    QStringList typed;  // the controls that take typing or a tick
};

SetupLook lookOf(QWidget* setup);

}  // namespace reportswindows_tests
