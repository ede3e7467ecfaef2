#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <functional>

namespace app {

// A text box whose typed and pasted characters pass a filter. Text put in by the
// program (setText, insert: the on-screen keyboard) is not filtered. Paste by
// key, context menu and middle click all go through the filter; dropping text
// in is refused.
class FilteredLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FilteredLineEdit(QWidget* parent = nullptr);
    // A character the filter refuses is dropped; without a filter everything passes.
    void setCharacterFilter(std::function<bool(QChar)> accepts) { accepts_ = std::move(accepts); }
    QString filtered(const QString& text) const;
    // On by default: a box that gets the focus selects its whole text, so typing
    // replaces it. Off for a box that is handed the focus with text already typed.
    void setSelectAllOnFocus(bool on) { selectAllOnFocus_ = on; }

signals:
    // A mouse button or a finger was released over the box.
    void released();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // A letter with its accent (a dead key and the letter after it) comes
    // from the input method as text, not as a key; it is typed as a key is.
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void pasteFiltered(QClipboard::Mode mode);
    void selectAllIfDue();
    bool accepts(QChar c) const { return !accepts_ || accepts_(c); }

    std::function<bool(QChar)> accepts_;
    bool selectAllOnFocus_ = true;
    bool selectAllDue_ = false;  // the focus came; its select-all has not yet run
};

}  // namespace app
