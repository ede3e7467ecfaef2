#include "widgets/FilteredLineEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <utility>

namespace app {

FilteredLineEdit::FilteredLineEdit(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false);
    setDragEnabled(false);
}

QString FilteredLineEdit::filtered(const QString& text) const {
    QString kept;
    for (QChar c : text)
        if (c.isPrint() && accepts(c)) kept.append(c);
    return kept;
}

void FilteredLineEdit::pasteFiltered(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    insert(filtered(QGuiApplication::clipboard()->text(mode)));
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* e) {
    selectAllIfDue();  // the key that came with the focus replaces the text too
    if (e->matches(QKeySequence::Paste)) {
        pasteFiltered(QClipboard::Clipboard);
        e->accept();
        return;
    }
    const QString text = e->text();
    if (text.size() == 1 && text.at(0).isPrint() && !accepts(text.at(0))) {
        e->accept();  // dropped, as if never typed
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void FilteredLineEdit::inputMethodEvent(QInputMethodEvent* e) {
    selectAllIfDue();
    const QString kept = filtered(e->commitString());
    if (kept == e->commitString()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent allowed(e->preeditString(), e->attributes());
    allowed.setCommitString(kept, e->replacementStart(), e->replacementLength());
    QLineEdit::inputMethodEvent(&allowed);
    e->accept();
}

void FilteredLineEdit::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        pasteFiltered(QClipboard::Selection);
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void FilteredLineEdit::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) {
        e->accept();
    } else {
        QLineEdit::mouseReleaseEvent(e);
    }
    emit released();
}

void FilteredLineEdit::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste")) continue;
        action->disconnect();
        connect(action, &QAction::triggered, this, [this] { pasteFiltered(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void FilteredLineEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (!selectAllOnFocus_) return;
    // The whole text is selected when focus arrives, also by a click; deferred so
    // that the click's own cursor placement does not undo it, and done at once
    // should a key come first (typed as the window opened, with the focus).
    selectAllDue_ = true;
    QTimer::singleShot(0, this, &FilteredLineEdit::selectAllIfDue);
}

void FilteredLineEdit::selectAllIfDue() {
    if (!std::exchange(selectAllDue_, false)) return;
    selectAll();
}

}  // namespace app
