#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>

struct xcb_connection_t;

namespace testing_support {

// The atom of that name on the connection's server.
std::uint32_t InternAtom(xcb_connection_t* connection, const char* name);
// The key that gives that key symbol on the server's keyboard; 0 when none does.
std::uint8_t KeycodeOf(xcb_connection_t* connection, std::uint32_t keysym);
// Sends a client message of 32-bit values about `window` to `destination`,
// for the clients that asked for the events of `eventMask` there (none: to
// its owner alone).
void SendClientMessage(xcb_connection_t* connection, std::uint32_t destination, std::uint32_t eventMask,
                       std::uint32_t window, std::uint32_t type, std::initializer_list<std::uint32_t> values);

// A program's top-level window as the window manager shows it.
struct ShownWindow {
    std::uint32_t id = 0;    // the program's own window; 0: none found
    QRect frame;             // the window manager's frame around it, borders included
    QRect inner;             // the program's own area, on the screen
    bool maximised = false;  // across and down
    bool found() const { return id != 0; }
};

// What a window may be made to do, as the window manager and the program say:
// names without their prefixes ("MINIMIZE", "MAXIMIZE_HORZ", "RESIZE", "CLOSE").
struct WindowActions {
    QStringList allowed;  // the window manager's _NET_WM_ALLOWED_ACTIONS
    QStringList asked;    // the functions the program's Motif hints ask for; "ALL" when they ask none
};

// A press of a person's: the chord ("w", "Shift+w", "Escape") goes down
// `after` the press before it was let go, and is let go `held` later.
struct PacedPress {
    QString chord;
    std::chrono::milliseconds after;
    std::chrono::milliseconds held;
};
// Keys a person, or a scanner, sends at once: each down and up within a
// millisecond, the next right after.
QList<PacedPress> PressedAtOnce(const QStringList& chords);

// A client of an X server that looks at the windows as a person sees them and
// works the pointer and the keyboard through the server's test extension, so
// that the window manager and the programs get the presses a person makes.
class XClient {
public:
    explicit XClient(const QString& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return connection_ != nullptr; }
    QRect screen() const;
    // Whether a window manager has said it runs (the name it gives, else empty).
    QString windowManagerName() const;

    // The ordinary top-level windows the window manager manages with this
    // title: no dialogs, splash windows or windows that belong to another.
    QList<ShownWindow> mainWindows(const QString& title) const;
    // The managed window of that title shown now that belongs to another
    // window (a dialog, not a floating message), when there is one.
    std::optional<ShownWindow> dialog(const QString& title) const;
    // The small windows the window manager keeps beside the others (a
    // floating message) shown now.
    QList<ShownWindow> toolWindows() const;
    // Whether a window of that title that belongs to another (a dialog) has
    // been made by a program, on the screen or still waiting for the window
    // manager to put it there.
    bool dialogMade(const QString& title) const;
    // Whether the window is on the screen: mapped, not minimised.
    bool isShown(std::uint32_t window) const;
    // The window of that title a program has made and asked to show that no
    // window manager has taken in its frame yet (one held a moment); 0 when
    // there is none.
    std::uint32_t unframedWindow(const QString& title) const;
    // Whether the window is what a person sees at that point of the screen:
    // no other window stands in front of it there.
    bool seenAt(const ShownWindow& window, QPoint at) const;
    // The window the window manager says has the keys.
    std::uint32_t activeWindow() const;
    // Asks the window manager to bring the window to the front with the keys,
    // as a taskbar does when its button is pressed: also a minimised window.
    void activate(std::uint32_t window);
    // Asks the window manager to minimise the window, as a taskbar does when
    // its button is pressed.
    void minimise(std::uint32_t window);
    // The window the server sends the keys to.
    std::uint32_t keyboardFocus() const;
    // The place of the window manager's frame around the window now.
    QRect frameAround(std::uint32_t window) const { return frameOf(window); }
    WindowActions actionsOf(std::uint32_t window) const;
    // The buttons of the window's title bar, left to right, as the window
    // manager draws them; empty for a window it does not frame.
    QList<QRect> titleBarButtons(std::uint32_t window) const;
    // What the screen shows in that area.
    QImage grab(const QRect& area) const;

    // From now on, notes the place each frame of a window manager is first
    // shown at; firstFramedPlace() tells it for a window of the program's.
    void watchFrames();
    std::optional<QRect> firstFramedPlace(const ShownWindow& window);

    // Each of these returns once the window manager has handled the presses
    // (the program they reach may still be at work on them).
    void click(QPoint at);
    // The same with the right button, which opens a control's own menu.
    void rightClick(QPoint at);
    // Moves the pointer there without a press, as a hand that rests it over a control.
    void pointAt(QPoint at);
    // The second click comes `apart` after the first, as the server counts
    // time: the server holds it back that long. The pointer moves `drift`
    // between the clicks, as a hand's does.
    void doubleClick(QPoint at, std::chrono::milliseconds apart = {}, QPoint drift = {});
    // Presses the left button at `from`, moves in steps to `to` and lets go.
    void drag(QPoint from, QPoint to);
    // Presses the keys of a chord ("Alt+F4", "Return") and lets them go in
    // the opposite order. False when a key is unknown or not on the keyboard.
    bool pressKeys(const QString& chord);
    // A key ("Escape") as the program reads it when the window system sent
    // it to a window of the program's that the program has destroyed since,
    // the key still on its way: the key names the gone window, and comes to
    // the program by a window of its own that is still shown.
    bool pressForAGoneWindow(const QString& key, std::uint32_t gone, std::uint32_t shown);
    // The presses in turn at their pace, kept by the server, which holds each
    // key back its time after the one before: they reach the server in one
    // write, so that however busy this process is, the program gets them at a
    // person's pace. False when a key is unknown or not on the keyboard.
    bool pressAtPace(const QList<PacedPress>& presses);
    // The two halves of a press: the chord's keys held down, then let go in
    // the opposite order, with whatever the test does between.
    bool holdKeys(const QString& chord);
    bool letGo(const QString& chord);
    // Hands the keys to no window, as the window system does for a moment
    // when the window that had them goes; until a window is activated, a key
    // let go reaches no program.
    void giveTheKeysToNoWindow();
    // Takes the keyboard and gives it back at once, as another program or the
    // window manager does for a binding of its own while its keys are down.
    void grabTheKeyboardAWhile();
    // Takes the keyboard, or gives it back, as the window manager does while
    // it switches windows (Alt+Tab held).
    void holdTheKeyboard(bool held);
    // Names the window active in the window manager's stead, 0 none, as it
    // names none for a moment while it moves the keys from one window to
    // another.
    void nameActive(std::uint32_t window);
    // A plain window of the test's own with that title, shown and managed by
    // the window manager as another program's window is.
    std::uint32_t openAnotherWindow(const QString& title);
    // While the window manager is held (stopped for a moment), the presses
    // and clicks return once the server has them, without waiting for the
    // window manager to handle them.
    void windowManagerHeld(bool held) { windowManagerHeld_ = held; }

    // Pings the program's window as a window manager does (_NET_WM_PING) and
    // waits for the program's answer: it has taken in all that reached it
    // before the ping. Whether it answered.
    bool pinged(std::uint32_t window);
    // The windows programs have asked the window manager to make active
    // (_NET_ACTIVE_WINDOW requests), in order, since the first call.
    QList<std::uint32_t> activationsAsked();
    // Returns once the window manager has handled all that reached it before.
    void windowManagerCaughtUp() { waitForWindowManager(); }

    // The 32-bit values of a window's property; none when it has none.
    QList<std::uint32_t> cardinals(std::uint32_t window, const char* name, std::uint32_t type) const;

private:
    std::uint32_t atom(const char* name) const;
    QByteArray property(std::uint32_t window, std::uint32_t name, std::uint32_t type) const;
    QRect frameOf(std::uint32_t window) const;
    std::uint32_t frameIdOf(std::uint32_t window) const;
    bool belongsToAnother(std::uint32_t window) const;
    // The windows right below the root, the lowest first.
    QList<std::uint32_t> rootChildren() const;
    QString titleOf(std::uint32_t window) const;
    QStringList atomNames(const QList<std::uint32_t>& atoms, const QString& prefix) const;
    // Reads what the server has sent: frames shown and moved, and answers to pings.
    void readEvents();
    ShownWindow shown(std::uint32_t window) const;
    void moveTo(QPoint at);
    // Buffered: goes with the next sync.
    void sendMotion(QPoint at);
    // Buffered: goes with the next sync; the server takes it `delay` after
    // the request before it. Button 1 is the left, 3 the right.
    void sendButton(bool press, std::chrono::milliseconds delay = {}, std::uint8_t which = 1);
    void button(bool press, std::uint8_t which = 1);
    void key(std::uint8_t code, bool press);
    // Buffered: goes with the next sync; the server takes it `delay` after
    // the request before it.
    void sendKey(std::uint8_t code, bool press, std::chrono::milliseconds delay = {});
    std::optional<QList<std::uint8_t>> keycodesOf(const QString& chord) const;
    void sync();
    void waitForWindowManager();
    // Asks the window manager, as a pager or taskbar does.
    void askTheWindowManager(std::uint32_t window, const char* type, std::initializer_list<std::uint32_t> values);

    QString display_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t barrier_ = 0;  // a window of ours the window manager answers about
    bool windowManagerHeld_ = false;
    QRect screen_;
    // Frames seen while watching: where each is now, and where it was first shown.
    QHash<std::uint32_t, QRect> framePlaces_;
    QHash<std::uint32_t, QRect> firstShown_;
    QList<std::uint32_t> pingsAnswered_;
    QList<std::uint32_t> activationsAsked_;
    std::uint32_t lastPing_ = 0;
};

}  // namespace testing_support
