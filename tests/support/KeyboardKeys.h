#pragma once

#include <QList>
#include <QString>
#include <Qt>

#include <functional>

namespace testing_support {

// A key of the keyboard as the window system names it: its key code besides
// the toolkit's key and text.
struct KeyboardKey {
    Qt::Key key;
    quint32 keyCode;
    QString text;
};
inline const KeyboardKey kReturnKey{Qt::Key_Return, 36, QStringLiteral("\r")};
inline const KeyboardKey kSpaceKey{Qt::Key_Space, 65, QStringLiteral(" ")};
inline const KeyboardKey kLetterAKey{Qt::Key_A, 38, QStringLiteral("a")};
inline const KeyboardKey kDownKey{Qt::Key_Down, 116, QString()};

// How the toolkit takes a held key's repeats: the window system sends each
// as a release and a press with one time stamp, which the toolkit marks as a
// repeat when it sees them together, and not when the press comes too late.
enum class Repeats { Marked, Unmarked };

// Holds the key down on the window with the keys, as the keyboard does
// through the window system: the press, `repeats` repeats, the release, each
// with its time stamp. After each event the events it brings have run; while
// the key is down `meanwhile` runs then too (a test looks or waits there for
// what a press may start).
void holdKey(const KeyboardKey& key, int repeats, Repeats how, const std::function<void()>& meanwhile = {});

// The two halves of holdKey, for a press that opens a window with a loop of
// its own (a modal dialog), which runs until it is answered: the key goes
// down, and the test sends its repeats and lets it go from within that loop.
void keyDown(const KeyboardKey& key, const std::function<void()>& meanwhile = {});
void repeatAndLetGo(const KeyboardKey& key, int repeats, Repeats how, const std::function<void()>& meanwhile = {});

// Types the keys as a scanner or a typing macro does: all within one
// millisecond of the window system's clock, each let go as the next goes down,
// in one batch. Where a key follows itself, its release and its next press
// look like a held key's repeat; with Repeats::Marked the toolkit took them
// for one.
void typeAtOnce(const QList<KeyboardKey>& keys, Repeats how);

// Presses the key and lets it go, as the keyboard does.
void pressKey(const KeyboardKey& key);

}  // namespace testing_support
