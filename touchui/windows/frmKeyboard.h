#pragma once

#include <QDialog>
#include <QPointer>
#include <array>
#include <vector>

class QLineEdit;
class QPushButton;
class QTimer;

namespace touchui {

// The touch keyboard: types into one text box of another window, through the
// box's selected text and its text only, so the box's key filter never sees
// what it types while the box's change handler runs. Three layers of keys
// (letters, digits with punctuation, symbols); keys of the physical keyboard
// type into the box too and light their on-screen key while held. It closes
// itself 150 ms after Enter, or at once through its hidden close key (Esc).
class frmKeyboard : public QDialog {
    Q_OBJECT
public:
    enum Layer { Letters = 0, Digits = 1, Symbols = 2 };
    static constexpr int LetterKeys = 36, OtherKeys = 33;

    explicit frmKeyboard(QWidget* parent = nullptr);

    // The box every key acts on; places the keyboard below it (above it when
    // there is no room), centred across the screen.
    void setTextEdit(QLineEdit* box);
    QLineEdit* TextEdit() const { return txtEdit_; }
    // Capitals for the first letter and after each physical space.
    void setAutoCapitalize(bool on);
    bool AutoCapitalize() const { return autoCapitalize_; }
    // The digits layer without its "ABC" keys; with onlyNumbers every key but
    // the digits, "Del", "Enter" and the hidden close key is disabled.
    void ShowNumericInput(bool onlyNumbers);
    void SelectAll();

    Layer currentLayer() const { return layer_; }
    bool ShiftActive() const { return shiftActive_; }
    bool CapsLockOn() const { return capsLockOn_; }
    // Whether a key shows the highlight colour (flashing, held, or shift on).
    bool isHighlighted(const QPushButton* key) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    using Keys = std::vector<QPushButton*>;
    void buildLayer(Layer layer);
    QPushButton* makeKey(Layer layer, int index);
    void placeKey(Layer layer, int index, QPushButton* key);
    QString face(Layer layer, int index) const;

    void cmdKeyABC_Click(int index);
    void cmdKeyOther_Click(Layer layer, int index);
    void showLayer(Layer layer);
    void flash(QPushButton* key);
    void tmrKey_Timer();
    void RefreshLetterCaptions();
    void endOneShotShift();
    void armOneShotShift();
    void setShiftKeysHighlighted(bool on);
    void setHighlighted(QPushButton* key, bool on);

    void keyDown(int key);
    void keyPress(QChar c);
    void keyUp(int key);

    // Edits of the box.
    void caretCheck();
    void replaceSelection(const QString& text);
    void appendText(const QString& text);
    void removeLastCharacter();
    void deleteBeforeCaret();

    std::array<QWidget*, 3> picLayer{};
    std::array<Keys, 3> keys_;
    QTimer* tmrKey = nullptr;
    QPointer<QLineEdit> txtEdit_;
    Layer layer_ = Letters;
    bool autoCapitalize_ = false;
    bool shiftActive_ = false;
    bool capsLockOn_ = false;
    int shiftPressCount_ = 0;
    bool closeAfterFlash_ = false;
};

}  // namespace touchui
