#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace captions {

// A caption that needs more room than its control gives it.
struct Overflow {
    QString control;  // the control's object name, or its class and parent
    QString caption;
    int needed = 0;     // pixels the text needs
    int available = 0;  // pixels the control has for it
};

// Every caption of a window that does not fit its control: labels (each line
// of a label that does not wrap; the height of one that does), push buttons,
// check boxes and radio buttons (the room beside the indicator, as the style
// lays it out), group box titles and tab bars. Hidden controls count too: they
// are shown at some point. Empty captions and pictures are skipped.
QList<Overflow> overflowingCaptions(const QWidget* window);

// The overflows as readable lines, for a failure message.
QStringList describe(const QList<Overflow>& overflows);

}  // namespace captions
