#include "input/OptionGroupKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

#include <map>
#include <vector>

namespace app {

namespace {

using Group = std::vector<QRadioButton*>;

bool belongsToAGroup(const QRadioButton* button) {
    return button->autoExclusive() && !button->group() && button->parentWidget();
}

// The group of option buttons `button` belongs to, in the order they were made.
Group groupOf(const QRadioButton* button) {
    Group group;
    if (!belongsToAGroup(button)) return group;
    for (QObject* child : button->parentWidget()->children())
        if (auto* b = qobject_cast<QRadioButton*>(child); b && belongsToAGroup(b)) group.push_back(b);
    return group;
}

bool inUse(const QRadioButton* button) { return button->isEnabled() && !button->isHidden(); }

// The one button of the group that Tab stops on: the one with the keys while
// they are in the group, else the chosen one, else the first in use.
QRadioButton* tabStopOf(const Group& group) {
    for (QRadioButton* b : group)
        if (b->hasFocus()) return b;
    for (QRadioButton* b : group)
        if (b->isChecked() && inUse(b)) return b;
    for (QRadioButton* b : group)
        if (inUse(b)) return b;
    return nullptr;
}

// Only each group's tab stop is left in Tab's reach in the window; a click
// still gives any button the keys. The chosen button changes with no event a
// filter sees (the program chooses one as it loads), so the stops are set anew
// each time the keys may move by Tab.
void keepTabStops(QWidget* window) {
    std::map<QWidget*, Group> groups;
    for (QRadioButton* b : window->findChildren<QRadioButton*>())
        if (belongsToAGroup(b)) groups[b->parentWidget()].push_back(b);
    for (const auto& [parent, members] : groups) {
        if (members.size() < 2) continue;
        const QRadioButton* stop = tabStopOf(members);
        for (QRadioButton* b : members) {
            const int policy = b->focusPolicy();
            if (policy == Qt::NoFocus) continue;
            b->setFocusPolicy(Qt::FocusPolicy(b == stop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
        }
    }
}

// +1 for Down and Right, -1 for Up and Left; 0 for every other key.
int arrowStep(const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return 0;
    switch (key.key()) {
    case Qt::Key_Down:
    case Qt::Key_Right: return 1;
    case Qt::Key_Up:
    case Qt::Key_Left: return -1;
    default: return 0;
    }
}

// The keys go to the next button in use round the group, which is then
// clicked: first the keys, then the click, so that a handler that moves the
// keys on keeps its say.
void moveChoice(QRadioButton* from, const Group& group, int step) {
    const int count = static_cast<int>(group.size());
    int at = 0;
    while (group[static_cast<size_t>(at)] != from) ++at;
    for (int n = 1; n < count; ++n) {
        QRadioButton* to = group[static_cast<size_t>(((at + step * n) % count + count) % count)];
        if (!inUse(to)) continue;
        to->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        to->click();
        return;
    }
}

}  // namespace

bool OptionGroupKeys::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // Before the window gives the keys to its first control.
        if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) keepTabStops(window);
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        if (auto* w = qobject_cast<QWidget*>(watched)) keepTabStops(w->window());
        return false;
    }
    auto* button = qobject_cast<QRadioButton*>(watched);
    const int step = arrowStep(*key);
    if (!button || step == 0 || !button->hasFocus()) return false;
    const Group group = groupOf(button);
    if (group.size() < 2) return false;
    moveChoice(button, group, step);
    return true;
}

}  // namespace app
