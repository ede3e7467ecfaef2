#include "input/StrandedKeys.h"

#include "core/WhereTheKeysAre.h"
#include "core/WindowManagerCatchUp.h"
#include "input/ActiveWindow.h"

#include <QGuiApplication>
#include <QObject>
#include <QWindow>

namespace app::StrandedKeys {

namespace {

// A window manager that never hands the keys back is asked this many times
// in a row, not for ever: again once the keys have been somewhere since.
constexpr int kAsks = 10;

QList<std::uint32_t> shownWindows() {
    QList<std::uint32_t> shown;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (ActiveWindow::isShown(window) && window->handle()) shown.append(std::uint32_t(window->winId()));
    return shown;
}

// The window that should have the keys now: none when the program shows none
// that takes them, or the person minimised it.
QWindow* windowForTheKeys() {
    QWindow* window = ActiveWindow::shownFor(QGuiApplication::focusWindow());
    if (!window || (window->windowStates() & Qt::WindowMinimized) ||
        (window->flags() & Qt::WindowDoesNotAcceptFocus))
        return nullptr;
    return window;
}

class Keeper final : public QObject {
public:
    explicit Keeper(QObject* owner) : QObject(owner) {
        WatchTheKeys(this, [this] { lookOnceCaughtUp(); });
    }

private:
    // A move seen while the window manager is still asked needs a look after
    // an answer that covers it too.
    void lookOnceCaughtUp() {
        if (asking_) {
            again_ = true;
            return;
        }
        asking_ = true;
        again_ = false;
        AfterTheWindowManager(this, [this] {
            asking_ = false;
            look();
            if (again_) lookOnceCaughtUp();
        });
    }

    void look() {
        QWindow* window = windowForTheKeys();
        if (!window) return;
        if (WhereTheKeysAre(shownWindows()) != KeysAt::NoProgram) {
            asks_ = 0;
            return;
        }
        if (asks_ >= kAsks) return;
        ++asks_;
        window->requestActivate();
        lookOnceCaughtUp();
    }

    bool asking_ = false;
    bool again_ = false;
    int asks_ = 0;
};

}  // namespace

void install(QObject* owner) { new Keeper(owner); }

}  // namespace app::StrandedKeys
