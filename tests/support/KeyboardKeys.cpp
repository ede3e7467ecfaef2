/*
 * Feeds key events into Qt's window system interface, stamped from one running clock, so that a
 * test's keys take the same path through the toolkit as real ones. Each event goes out through
 * send, and settle then delivers what has gathered. Events sent between two settles reach the
 * toolkit together, which is how it can pair a release with the press that follows.
 */
#include "tests/support/KeyboardKeys.h"

#include "tests/support/PersonKeys.h"
#include "tests/support/UnansweredWindowGuard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

// The window system's clock and an X keyboard's own settings: a key held
// down repeats after 660 ms, then 25 times a second.
constexpr ulong kRepeatDelayMs = 660;
constexpr ulong kRepeatIntervalMs = 40;
// The count is static, so stamps keep rising across calls. If the first use is holdKey with two
// repeats, the press is at 1040, the repeats at 1700 and 1740, the release at 1780.
ulong clock(ulong after = kRepeatIntervalMs) {
    static ulong now = 1000;
    return now += after;
}

void send(QEvent::Type type, const KeyboardKey& key, ulong time, bool repeat) {
    // Looked up for each event, so a key follows the focus if an earlier event moved it.
    QWindow* window = keyWindow();
    if (!window) {
        ADD_FAILURE() << "no window has the focus to take the key";
        return;
    }
    QWindowSystemInterface::handleExtendedKeyEvent(window, time, type, key.key, Qt::NoModifier, key.keyCode, 0, 0,
                                                   key.text, repeat);
}

void settle(const std::function<void()>& meanwhile) {
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();
    if (meanwhile) meanwhile();
}

}  // namespace

void holdKey(const KeyboardKey& key, int repeats, Repeats how, const std::function<void()>& meanwhile) {
    keyDown(key, meanwhile);
    repeatAndLetGo(key, repeats, how, meanwhile);
}

void keyDown(const KeyboardKey& key, const std::function<void()>& meanwhile) {
    send(QEvent::KeyPress, key, clock(), false);
    settle(meanwhile);
}

void repeatAndLetGo(const KeyboardKey& key, int repeats, Repeats how, const std::function<void()>& meanwhile) {
    const bool marked = how == Repeats::Marked;
    for (int r = 0; r < repeats; ++r) {
        // The release and the press of a repeat come together, in one batch.
        const ulong time = clock(r == 0 ? kRepeatDelayMs : kRepeatIntervalMs);
        send(QEvent::KeyRelease, key, time, marked);
        send(QEvent::KeyPress, key, time, marked);
        settle(meanwhile);
    }
    // Runs with no `meanwhile`, since the key is up from here on.
    send(QEvent::KeyRelease, key, clock(), false);
    settle({});
}

void typeAtOnce(const QList<KeyboardKey>& keys, Repeats how) {
    if (keys.isEmpty()) return;
    const UnansweredWindowGuard guard(QStringLiteral("keys typed at once"));
    const ulong time = clock();
    send(QEvent::KeyPress, keys.first(), time, false);
    for (qsizetype i = 1; i < keys.size(); ++i) {
        // For a, a, b the pair between the two a's is marked, the pair from a to b is not.
        const bool marked = how == Repeats::Marked && keys[i].keyCode == keys[i - 1].keyCode;
        send(QEvent::KeyRelease, keys[i - 1], time, marked);
        send(QEvent::KeyPress, keys[i], time, marked);
    }
    send(QEvent::KeyRelease, keys.last(), time, false);
    settle({});
}

// With no repeats the loop is skipped, so the choice of Marked has no effect.
void pressKey(const KeyboardKey& key) { holdKey(key, 0, Repeats::Marked); }

}  // namespace testing_support
