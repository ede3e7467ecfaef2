#include "core/WindowManagerCatchUp.h"

#include "core/FrameExtents.h"
#include "core/ProgramXConnection.h"
#include "core/XProperties.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace app {

namespace {

// A window manager that does not answer frame requests is taken to have
// caught up this long after it was asked.
constexpr std::chrono::milliseconds NoAnswerMoment{100};

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> then;
};

// One question to the window manager at a time: the callers that came while
// it was out wait for the next, asked once it is answered, since the answer
// covers only what reached the window manager before the question.
class CatchUp final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit CatchUp(QCoreApplication* application) : QObject(application) {
        guard_.setSingleShot(true);
        connect(&guard_, &QTimer::timeout, this, [this] { answered(); });
        application->installNativeEventFilter(this);
    }

    void add(QObject* context, std::function<void()> then) {
        waiting_.push_back({context, std::move(then)});
        if (!guard_.isActive()) ask();
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (probe_ == XCB_WINDOW_NONE || eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window == probe_ && change->atom == extents_ && change->state == XCB_PROPERTY_NEW_VALUE &&
            guard_.isActive())
            answered();
        return false;
    }

private:
    void ask() {
        asked_ = std::exchange(waiting_, {});
        xcb_connection_t* c = ProgramXConnection();
        if (!c) {
            guard_.start(0);
            return;
        }
        if (!AnswersFrameRequests(c)) {
            guard_.start(NoAnswerMoment);
            return;
        }
        if (probe_ == XCB_WINDOW_NONE) makeProbe(c);
        SendFrameRequest(c, probe_, XRoot(c));
        guard_.start(WindowManagerAnswerLimit);
    }

    // A window the window manager answers about: never shown, its property
    // changes told to the program.
    void makeProbe(xcb_connection_t* c) {
        extents_ = XAtom(c, "_NET_FRAME_EXTENTS");
        probe_ = xcb_generate_id(c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe_, XRoot(c), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }

    // The callers run from the loop's next turn: what the window system told
    // before the answer (a window minimised) has reached the windows then.
    void answered() {
        guard_.stop();
        const std::vector<Waiting> done = std::exchange(asked_, {});
        if (!waiting_.empty()) ask();
        for (const Waiting& w : done)
            if (w.context) QTimer::singleShot(0, w.context.data(), w.then);
    }

    QTimer guard_;
    xcb_window_t probe_ = XCB_WINDOW_NONE;
    xcb_atom_t extents_ = XCB_ATOM_NONE;
    std::vector<Waiting> asked_;    // answered by the question out now
    std::vector<Waiting> waiting_;  // came since it was asked
};

}  // namespace

void AfterTheWindowManager(QObject* context, std::function<void()> then) {
    // One for the application's life.
    static QPointer<CatchUp> catchUp;
    if (!catchUp) catchUp = new CatchUp(QCoreApplication::instance());
    catchUp->add(context, std::move(then));
}

}  // namespace app
