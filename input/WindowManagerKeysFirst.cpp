#include "input/WindowManagerKeysFirst.h"

#include "core/ProgramXConnection.h"
#include "core/WindowManagerCatchUp.h"
#include "core/XProperties.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QHash>
#include <QWindow>

#include <deque>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace app::WindowManagerKeysFirst {

namespace {

// A key or button the X server sent, as the program read it while it waited
// for the window manager: after how many of the window manager's takings of
// the keyboard (its grabs) since the wait began.
struct Read {
    bool key = false;  // else a button
    bool press = false;
    std::uint32_t time = 0;
    int afterGrabs = 0;
};

struct Waiting {
    std::unique_ptr<WindowSystemEvent> event;
    int afterGrabs = 0;       // the grabs the person's key or click came after
    int closesGrab = 0;       // a close request: the grab whose key asked for it (from 1); 0 for input
    std::uint32_t time = 0;   // the X server's, in ms; 0 when it tells none
};

// Time stamps of the X server's clock, which wraps.
bool earlier(std::uint32_t a, std::uint32_t b) { return std::int32_t(a - b) < 0; }

class Keeper final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Keeper(xcb_connection_t* connection)
        : QObject(qApp),
          protocols_(XAtom(connection, "WM_PROTOCOLS")),
          deleteWindow_(XAtom(connection, "WM_DELETE_WINDOW")) {
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_FOCUS_OUT: focusLeft(*reinterpret_cast<const xcb_focus_out_event_t*>(event)); break;
        case XCB_FOCUS_IN: focusCame(*reinterpret_cast<const xcb_focus_in_event_t*>(event)); break;
        case XCB_CLIENT_MESSAGE: closeAsked(*reinterpret_cast<const xcb_client_message_event_t*>(event)); break;
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: read(*reinterpret_cast<const xcb_key_press_event_t*>(event)); break;
        default: break;
        }
        return false;
    }

    bool holds(const WindowSystemEvent& e) {
        if (!waitingForTheWindowManager_ || !e.isPersonsInput()) return false;
        Waiting w{e.copy(), afterGrabsOf(e), 0, std::uint32_t(e.timestamp())};
        if (e.kind() == WindowSystemEvent::Kind::Close) {
            const QWindow* window = e.window();
            w.time = window && window->handle() ? closeTimes_.take(std::uint32_t(window->winId())) : 0;
            w.closesGrab = grabThatAsked(w.time);
        }
        waiting_.push_back(std::move(w));
        return true;
    }

private:
    // Another client took the keyboard: the window manager, for a key of its
    // own, unless a menu of the program's is open, which took it itself.
    void focusLeft(const xcb_focus_out_event_t& e) {
        if (e.mode != XCB_NOTIFY_MODE_GRAB || QApplication::activePopupWidget()) return;
        if (!waitingForTheWindowManager_) grabs_ = 0;
        ++grabs_;
        takenAway_ = true;
        waitForTheWindowManager();
    }

    void focusCame(const xcb_focus_in_event_t& e) {
        if (e.mode != XCB_NOTIFY_MODE_UNGRAB || !takenAway_) return;
        takenAway_ = false;
        waitForTheWindowManager();
    }

    // The window manager asks to close a window, at the time of the key or
    // click that asked it.
    void closeAsked(const xcb_client_message_event_t& e) {
        if (e.type == protocols_ && e.format == 32 && e.data.data32[0] == deleteWindow_)
            closeTimes_.insert(e.window, e.data.data32[1]);
    }

    // Press and release of keys and buttons share one layout.
    void read(const xcb_key_press_event_t& e) {
        if (!waitingForTheWindowManager_) return;
        const std::uint8_t kind = e.response_type & 0x7f;
        reads_.push_back({kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE,
                          kind == XCB_KEY_PRESS || kind == XCB_BUTTON_PRESS, e.time, grabs_});
    }

    // The grabs a person's key or click came after, as it was read; what was
    // read before the wait began came before them all, and the pointer coming
    // and going keeps its place after what came before it.
    int afterGrabsOf(const WindowSystemEvent& e) {
        const int before = waiting_.empty() ? 0 : waiting_.back().afterGrabs;
        const bool key = e.kind() == WindowSystemEvent::Kind::Key;
        if (!key && e.kind() != WindowSystemEvent::Kind::Mouse) return before;
        const QEvent::Type type = key ? e.key()->type() : e.pointerType();
        const bool press = type == QEvent::KeyPress || type == QEvent::MouseButtonPress;
        if (!key && !press && type != QEvent::MouseButtonRelease) return before;
        for (auto it = reads_.begin(); it != reads_.end(); ++it) {
            if (it->key != key || it->press != press || it->time != std::uint32_t(e.timestamp())) continue;
            const int grabs = it->afterGrabs;
            reads_.erase(it);
            return grabs;
        }
        return 0;
    }

    // The grabs ask in turn, each one close at most: a request goes with the
    // first grab not yet asked for whose keys all came at or after its time
    // (an earlier one asked nothing, or it would have come first).
    int grabThatAsked(std::uint32_t time) {
        int grab = lastGrabAsked_ + 1;
        for (; grab < grabs_; ++grab) {
            bool keysBefore = false;
            for (const Waiting& w : waiting_)
                if (w.closesGrab == 0 && w.afterGrabs == grab && w.time != 0 && time != 0 && earlier(w.time, time))
                    keysBefore = true;
            if (!keysBefore) break;
        }
        lastGrabAsked_ = grab;
        return grab;
    }

    // A request the window manager answers once it has handled all it had
    // before: the keys it took, and what it did with them.
    void waitForTheWindowManager() {
        waitingForTheWindowManager_ = true;
        const int round = ++rounds_;
        AfterTheWindowManager(this, [this, round] {
            if (round == rounds_) goOn();
        });
    }

    // Each close request goes before the input that came after its grab.
    void goOn() {
        waitingForTheWindowManager_ = false;
        std::vector<Waiting> input = std::move(waiting_);
        waiting_.clear();
        reads_.clear();
        lastGrabAsked_ = 0;
        std::vector<const Waiting*> inOrder;
        std::vector<const Waiting*> closes;
        for (const Waiting& w : input)
            if (w.closesGrab) closes.push_back(&w);
        auto close = closes.begin();
        for (const Waiting& w : input) {
            if (w.closesGrab) continue;
            for (; close != closes.end() && (*close)->closesGrab <= w.afterGrabs; ++close) inOrder.push_back(*close);
            inOrder.push_back(&w);
        }
        for (; close != closes.end(); ++close) inOrder.push_back(*close);
        for (auto it = inOrder.crbegin(); it != inOrder.crend(); ++it) WindowSystemInput::putBackFirst(*(*it)->event);
    }

    const std::uint32_t protocols_;
    const std::uint32_t deleteWindow_;
    QHash<std::uint32_t, std::uint32_t> closeTimes_;  // by window
    bool takenAway_ = false;
    bool waitingForTheWindowManager_ = false;
    int rounds_ = 0;
    int grabs_ = 0;          // the window manager's grabs since the wait began
    int lastGrabAsked_ = 0;  // the last of them a close request went with
    std::deque<Read> reads_;
    std::vector<Waiting> waiting_;  // in the order it came
};

Keeper*& keeper() {
    static Keeper* theKeeper = nullptr;
    return theKeeper;
}

}  // namespace

void install() {
    if (keeper()) return;
    if (xcb_connection_t* connection = ProgramXConnection()) keeper() = new Keeper(connection);
}

bool holds(const WindowSystemEvent& e) { return keeper() && keeper()->holds(e); }

}  // namespace app::WindowManagerKeysFirst
