/*
 * Switches a child window's close command off and on through an event filter installed on the
 * window itself. The filter is the window's own child and holds both flags, so the static
 * functions find the state again without a SysMenu object. Disabling acts on the close event, on
 * the window menu's Close item and on the title bar's flags.
 */
#include "instrument/session/windows/SysMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// Refuses the window's close events unless its owner is closing it.
class CloseGuard : public QObject {
public:
    explicit CloseGuard(QObject* parent) : QObject(parent) { setObjectName("SysMenuCloseGuard"); }
    bool refusing = false;
    bool ownerClosing = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Ignoring the event makes close() return false, and returning true keeps the event from
        // reaching the window at all.
        if (e->type() == QEvent::Close && refusing && !ownerClosing) {
            e->ignore();
            return true;
        }
        return QObject::eventFilter(watched, e);
    }
};

CloseGuard* guardOf(const QMdiSubWindow* window) {
    // CloseGuard has no meta-object of its own: found by its name, then its class.
    return window ? dynamic_cast<CloseGuard*>(
                        window->findChild<QObject*>(QStringLiteral("SysMenuCloseGuard"), Qt::FindDirectChildrenOnly))
                  : nullptr;
}

QAction* closeItem(QMdiSubWindow* window) {
    QMenu* menu = window->systemMenu();
    if (!menu) return nullptr;
    // The shortcut finds the item whatever its caption; text() gives a copy, so stripping "&Close"
    // to "Close" leaves the menu as it was.
    for (QAction* action : menu->actions())
        if (action->shortcut() == QKeySequence(QKeySequence::Close) ||
            action->text().remove(QLatin1Char('&')) == QLatin1String("Close"))
            return action;
    return nullptr;
}

}  // namespace

void SysMenu::setEnableCloseButton(bool enable) {
    if (!window_) return;
    CloseGuard* guard = guardOf(window_);
    if (!guard) {
        guard = new CloseGuard(window_);
        window_->installEventFilter(guard);
    }
    guard->refusing = !enable;
    if (QAction* item = closeItem(window_)) item->setEnabled(enable);
    // Changing window flags can hide a widget, so its visibility is read first and restored
    // afterwards.
    const bool visible = window_->isVisible();
    // The title bar draws its close box with the window menu's button, so both go.
    Qt::WindowFlags flags = window_->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowCloseButtonHint, enable);
    flags.setFlag(Qt::WindowSystemMenuHint, enable);
    if (flags != window_->windowFlags()) {
        window_->setWindowFlags(flags);
        if (visible) window_->show();
    }
}

bool SysMenu::closeByOwner(QMdiSubWindow* window) {
    if (!window) return true;
    CloseGuard* guard = guardOf(window);
    if (guard) guard->ownerClosing = true;
    const bool closed = window->close();
    // Something else refused the close, so the guard goes back to refusing the user. After an
    // accepted close the guard is not touched again.
    if (!closed && guard) guard->ownerClosing = false;
    return closed;
}

bool SysMenu::closeEnabled(const QMdiSubWindow* window) {
    const CloseGuard* guard = guardOf(window);
    return !guard || !guard->refusing;
}
