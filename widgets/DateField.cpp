#include "widgets/DateField.h"

#include "core/LocaleFormats.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace app {

namespace {

// The text of parts that make no date.
const QColor NoDateText(192, 0, 0);

DateEntry entryForLocale() {
    const LocaleSettings locale = currentLocaleSettings();
    return DateEntry(DateLayoutFor(locale.shortDatePattern, locale.dateSeparator), locale.locale);
}

}  // namespace

DateField::DateField(QWidget* parent) : QLineEdit(parent), entry_(entryForLocale()) {
    // Every change of the text goes through the parts: no drag and drop, no
    // menu with Paste or Undo, no composing input method.
    setDragEnabled(false);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setDate(QDate(2000, 1, 1));
}

void DateField::setDate(const QDate& date) {
    if (entry_.setDate(date)) refresh();
}

void DateField::setDateRange(const QDate& min, const QDate& max) {
    entry_.setRange(min, max);
    refresh();
}

void DateField::refresh() {
    const QString text = entry_.text();
    if (text != this->text()) setText(text);
    if (hasFocus()) {
        const int start = entry_.partStart(entry_.current());
        const int length = entry_.partLength(entry_.current());
        if (length > 0) setSelection(start, length);
        else setCursorPosition(start);
    }
    const QDate now = entry_.date();
    if (now.isValid()) lastDate_ = now;
    QPalette colours;  // nothing set: every colour as the window gives it
    if (!now.isValid()) colours.setColor(QPalette::Text, NoDateText);
    setPalette(colours);
    if (now != shown_) {
        shown_ = now;
        emit dateChanged(now);
    }
}

// The keys that edit or move between the parts; false for the rest (Tab,
// Enter, Esc, shortcuts), which go on to the window.
bool DateField::editKey(QKeyEvent* e) {
    const int current = entry_.current();
    bool taken = true;
    switch (e->key()) {
    case Qt::Key_Left: entry_.enter(current - 1); break;
    case Qt::Key_Right: entry_.enter(current + 1); break;
    case Qt::Key_Home: entry_.enter(0); break;
    case Qt::Key_End: entry_.enter(2); break;
    case Qt::Key_Up: taken = entry_.step(+1); break;
    case Qt::Key_Down: taken = entry_.step(-1); break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: entry_.erase(); break;
    default: {
        // Esc and Enter carry control characters: they, and shortcuts, are the window's.
        const QString text = e->text();
        if (text.isEmpty() || !text.at(0).isPrint() ||
            (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        for (QChar c : text) taken = entry_.type(c) && taken;
    }
    }
    if (!taken) QApplication::beep();
    refresh();
    return true;
}

void DateField::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Copy)) return QLineEdit::keyPressEvent(e);
    // Select all, as before typing a text anew: the date typed next starts at
    // the first part, wherever the field was entered.
    if (e->matches(QKeySequence::SelectAll)) {
        entry_.enter(0);
        refresh();
        return e->accept();
    }
    if (editKey(e)) e->accept();
    else e->ignore();
}

void DateField::enterPartAt(const QPoint& at) {
    entry_.enter(entry_.partNearest(cursorPositionAt(at)));
    refresh();
}

void DateField::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) enterPartAt(e->position().toPoint());
    e->accept();
}

void DateField::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

// No selection by dragging and no paste by the middle button: the text is
// the parts'.
void DateField::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void DateField::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }

// Come to by the keyboard, either way, the field starts at its first part, so
// that a whole date typed lands where it reads. A click chooses its own part.
void DateField::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    switch (e->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: entry_.enter(0); break;
    default: break;
    }
    refresh();
}

void DateField::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    entry_.leave();
    refresh();
    deselect();
}

}  // namespace app
