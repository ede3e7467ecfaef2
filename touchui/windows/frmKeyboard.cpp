/*
 * Types into a line edit supplied by the caller, from taps on three layers of buttons or from
 * physical keys that reach the dialog. Taps go to `cmdKeyABC_Click` or `cmdKeyOther_Click`;
 * physical keys pass through `keyDown` for highlights, `keyPress` for text and `keyUp` to clear
 * up. Both paths share the shift state and edit the box directly, so closing has nothing left to
 * copy. Enter closes late: it sets `closeAfterFlash_`, and `tmrKey_Timer` accepts the dialog.
 */
#include "touchui/windows/frmKeyboard.h"

#include "touchui/Placement.h"
#include "touchui/TouchTiming.h"
#include "touchui/windows/TouchPictures.h"
#include "input/RepeatingKeys.h"
#include "widgets/WindowLayout.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace touchui {

namespace {

// These are positions in `keys_[layer]`. Positions 0 to 20 mean the same on all layers: 0 to 9 the
// first row, 10 Del, 11 to 19 the second row and 20 Enter. From 21 on the letters layer differs
// from the other two.
constexpr int KeyDel = 10, KeyEnter = 20;
// Letters layer
constexpr int ShiftLeft = 21, ShiftRight = 31, LettersToDigits1 = 32, LettersSpace = 33,
              LettersToDigits2 = 34, LettersClose = 35;
// Digits and symbols layers
constexpr int LayerKey1 = 21, LayerKey2 = 28, ToLetters1 = 29, OtherSpace = 30, ToLetters2 = 31,
              OtherClose = 32;

// `face` indexes these strings by key position, so their lengths are fixed: ten characters in a
// first row, nine in a second, and in a third nine for letters but six for digits and symbols.
const QString LetterRow1 = QStringLiteral("QWERTYUIOP");
const QString LetterRow2 = QStringLiteral("ASDFGHJKL");
const QString LetterRow3 = QStringLiteral("ZXCVBNM-.");
const QString DigitRow1 = QStringLiteral("1234567890");
const QString DigitRow2 = QStringLiteral("-/:;()$&@");
const QString DigitRow3 = QStringLiteral(".*?!'\"");
const QString SymbolRow1 = QStringLiteral("[]{}#%^*+=");
// The currency signs take several bytes each in the literal and must be decoded, so that one
// position is one character.
const QString SymbolRow2 = QString::fromUtf8("_/|~<>\u20ac\u00a3\u00a5");
const QString SymbolRow3 = QStringLiteral(".,?!'\"");

// Indexed by `Layer`, like the rows in `face`, so the order has to stay letters, digits, symbols.
const char* const LayerNames[3] = {"cmdKeyABC", "cmdKey123", "cmdKeySymbol"};

bool isLetterCharacterKey(int i) { return (i >= 0 && i <= 9) || (i >= 11 && i <= 19) || (i >= 22 && i <= 30); }
bool isOtherCharacterKey(int i) { return (i >= 0 && i <= 9) || (i >= 11 && i <= 19) || (i >= 22 && i <= 27); }

// The physical keys whose character the digits layer types.
const QString PhysicalDigitsLayerCharacters = QStringLiteral("0123456789\"$&'(),-./:;@");

}  // namespace

frmKeyboard::frmKeyboard(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmKeyboard");
    setWindowTitle(QStringLiteral("Keyboard"));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    app::setFixedSizeTwips(this, 8040, 3000);
    // The keys refuse the focus, so the dialog itself has to take it for physical keys to arrive
    // in `keyPressEvent`.
    setFocusPolicy(Qt::StrongFocus);
    app::TypesTheKeys(this);
    tmrKey = new QTimer(this);
    tmrKey->setObjectName("tmrKey");
    connect(tmrKey, &QTimer::timeout, this, &frmKeyboard::tmrKey_Timer);
    // All layers must be built before the two calls below, which index the panels and keys.
    for (Layer layer : {Letters, Digits, Symbols}) buildLayer(layer);
    showLayer(Letters);
    RefreshLetterCaptions();
}

void frmKeyboard::buildLayer(Layer layer) {
    picLayer[layer] = MakeKeyPanel(this, QStringLiteral("picLayer(%1)").arg(layer), 8040, 3000);
    const int count = layer == Letters ? LetterKeys : OtherKeys;
    // Keys are added in index order, which is what makes `keys_[layer][i]` key number i.
    for (int i = 0; i < count; ++i) keys_[layer].push_back(makeKey(layer, i));
}

// The unshifted identity of a key: letters are always capitals here, whatever the caption shows.
// Key 24 of the letters layer is position 2 of the third row, "C". Space, Shift and the close key
// have no face and give an empty string.
QString frmKeyboard::face(Layer layer, int i) const {
    const QString* rows[3][3] = {{&LetterRow1, &LetterRow2, &LetterRow3},
                                 {&DigitRow1, &DigitRow2, &DigitRow3},
                                 {&SymbolRow1, &SymbolRow2, &SymbolRow3}};
    if (i == KeyDel) return QStringLiteral("Del");
    if (i == KeyEnter) return QStringLiteral("Enter");
    if (i < 10) return rows[layer][0]->at(i);
    if (i >= 11 && i <= 19) return rows[layer][1]->at(i - 11);
    if (layer == Letters) {
        if (i >= 22 && i <= 30) return rows[layer][2]->at(i - 22);
        if (i == LettersToDigits1 || i == LettersToDigits2) return QStringLiteral(".?123");
        return {};
    }
    if (i >= 22 && i <= 27) return rows[layer][2]->at(i - 22);
    if (i == LayerKey1 || i == LayerKey2) return layer == Digits ? QStringLiteral("#+=") : QStringLiteral("123");
    if (i == ToLetters1 || i == ToLetters2) return QStringLiteral("ABC");
    return {};
}

QPushButton* frmKeyboard::makeKey(Layer layer, int i) {
    auto* key = app::makeControl<QPushButton>(picLayer[layer],
                                              QStringLiteral("%1(%2)").arg(LayerNames[layer]).arg(i));
    // A tap must not move the focus away from the dialog, or physical typing would stop reaching
    // it.
    key->setFocusPolicy(Qt::NoFocus);
    key->setAutoDefault(false);
    // A lone "&" in a caption marks an access key and is not drawn; "&&" shows it.
    key->setText(face(layer, i).replace(QLatin1Char('&'), QStringLiteral("&&")));
    const bool character = layer == Letters ? (isLetterCharacterKey(i) || i == LettersSpace)
                                            : (isOtherCharacterKey(i) || i == OtherSpace);
    if (character) key->setFont(QFont(QStringLiteral("Segoe UI"), 12));
    const int close = layer == Letters ? LettersClose : OtherClose;
    if (i == close) {
        key->setIcon(CloseKeyPicture());
        key->setVisible(false);
    }
    if (layer == Letters && (i == ShiftLeft || i == ShiftRight)) key->setIcon(ShiftKeyPicture());
    placeKey(layer, i, key);
    if (layer == Letters)
        connect(key, &QPushButton::clicked, this, [this, i] { cmdKeyABC_Click(i); });
    else
        connect(key, &QPushButton::clicked, this, [this, layer, i] { cmdKeyOther_Click(layer, i); });
    return key;
}

// Places a key in twips; the steps of 720 are a 600 key and a gap of 120. Key 13 lands at 480 +
// 720 * 2 = 1920 in the second row. The tests run in rising order and each relies on the earlier
// ones having returned.
void frmKeyboard::placeKey(Layer layer, int i, QPushButton* key) {
    const int rowTop[4] = {120, 840, 1560, 2280};
    if (i <= 10) return app::place(key, 120 + 720 * i, rowTop[0], 600, 600);
    if (i <= 19) return app::place(key, 480 + 720 * (i - 11), rowTop[1], 600, 600);
    if (i == 20) return app::place(key, 6960, rowTop[1], 960, 600);
    if (i == 21) return app::place(key, 120, rowTop[2], 600, 600);
    // The letters layer has three keys more in its third row.
    const int shift = layer == Letters ? 3 : 0;
    if (layer == Letters && i <= 30) return app::place(key, 840 + 720 * (i - 22), rowTop[2], 600, 600);
    if (layer != Letters && i <= 27) return app::place(key, 1560 + 720 * (i - 22), rowTop[2], 600, 600);
    if (i == 28 + shift) return app::place(key, 7320, rowTop[2], 600, 600);
    const int row4[4][2] = {{120, 2040}, {2280, 2760}, {5160, 2040}, {7320, 600}};
    // Brings the last four keys of either layout to 0 to 3, the rows of the table above. Space is
    // 33 on the letters layer and 30 on the others, and both give 1: left 2280, width 2760.
    const int n = i - (29 + shift);
    app::place(key, row4[n][0], rowTop[3], row4[n][1], 600);
}

void frmKeyboard::setTextEdit(QLineEdit* box) {
    // Null detaches the box and leaves the window where it is; the edit methods then do nothing.
    txtEdit_ = box;
    if (!box) return;
    QScreen* screen = box->screen() ? box->screen() : QApplication::primaryScreen();
    const QRect control(box->mapToGlobal(QPoint(0, 0)), box->size());
    move(KeyboardPosition(screen->availableGeometry(), control, frameGeometry().size()));
}

void frmKeyboard::setAutoCapitalize(bool on) {
    autoCapitalize_ = on;
    // Turning the option off does not cancel a shift that is already armed.
    if (on) armOneShotShift();
}

void frmKeyboard::ShowNumericInput(bool onlyNumbers) {
    showLayer(Digits);
    keys_[Digits][ToLetters1]->setVisible(false);
    keys_[Digits][ToLetters2]->setVisible(false);
    if (!onlyNumbers) return;
    // With only numbers allowed, the digits, Del and Enter stay usable. The rest of the second and
    // third rows, the layer keys and the space key are disabled.
    for (int i = 11; i <= 31; ++i)
        if (i != KeyEnter) keys_[Digits][i]->setEnabled(false);
}

void frmKeyboard::SelectAll() {
    if (txtEdit_) txtEdit_->setSelection(0, txtEdit_->text().size());
}

bool frmKeyboard::isHighlighted(const QPushButton* key) const {
    return key && key->property("highlighted").toBool();
}

void frmKeyboard::setHighlighted(QPushButton* key, bool on) {
    // The property holds the state and the palette merely follows it. A key never highlighted has
    // no property, which reads as false, so switching it off costs nothing.
    if (key->property("highlighted").toBool() == on) return;
    key->setProperty("highlighted", on);
    QPalette pal = key->palette();
    pal.setColor(QPalette::Button, QApplication::palette().color(on ? QPalette::Highlight : QPalette::Button));
    key->setPalette(pal);
}

void frmKeyboard::setShiftKeysHighlighted(bool on) {
    setHighlighted(keys_[Letters][ShiftLeft], on);
    setHighlighted(keys_[Letters][ShiftRight], on);
}

void frmKeyboard::showLayer(Layer layer) {
    layer_ = layer;
    for (int i = 0; i < 3; ++i) picLayer[i]->setVisible(i == layer);
}

void frmKeyboard::RefreshLetterCaptions() {
    // Shift reverses Caps Lock, so both together give small letters. A tap types the caption
    // itself, so the captions must be refreshed after every change of either flag.
    const bool capitals = capsLockOn_ != shiftActive_;
    for (int i = 0; i < LetterKeys; ++i) {
        const QString f = face(Letters, i);
        if (isLetterCharacterKey(i) && f.size() == 1 && f[0].isLetter())
            keys_[Letters][i]->setText(capitals ? f : f.toLower());
    }
}

void frmKeyboard::armOneShotShift() {
    // A press count of 1 marks a shift that lasts for one character.
    shiftActive_ = true;
    shiftPressCount_ = 1;
    setShiftKeysHighlighted(true);
    RefreshLetterCaptions();
}

// Leaves the captions alone; each caller refreshes them afterwards.
void frmKeyboard::endOneShotShift() {
    shiftActive_ = false;
    shiftPressCount_ = 0;
    setShiftKeysHighlighted(false);
}

void frmKeyboard::flash(QPushButton* key) {
    setHighlighted(key, true);
    // Starting a running timer restarts it, so during quick typing the highlights stay until one
    // interval after the last key.
    tmrKey->start(TimerInterval());
}

void frmKeyboard::tmrKey_Timer() {
    // Stopping here makes the repeating timer fire once per flash. The Shift keys are passed over
    // below because their highlight shows a state, not a tap.
    tmrKey->stop();
    for (int layer = 0; layer < 3; ++layer)
        for (int i = 0; i < static_cast<int>(keys_[layer].size()); ++i)
            if (!(layer == Letters && (i == ShiftLeft || i == ShiftRight))) setHighlighted(keys_[layer][i], false);
    if (closeAfterFlash_) accept();
}

// ---- on-screen keys -------------------------------------------------------

void frmKeyboard::cmdKeyABC_Click(int i) {
    if (isLetterCharacterKey(i) || i == LettersSpace || i == KeyDel || i == KeyEnter) {
        // Del works at the caret on this layer. For a character, the selected text is put back
        // with the character after it: with "abc" selected, a tap on "d" gives "abcd".
        if (i == KeyDel) deleteBeforeCaret();
        else if (i == KeyEnter) closeAfterFlash_ = true;
        else if (txtEdit_)
            replaceSelection(txtEdit_->selectedText() + (i == LettersSpace ? QStringLiteral(" ")
                                                                             : keys_[Letters][i]->text()));
        flash(keys_[Letters][i]);
        if (shiftPressCount_ == 1) endOneShotShift();
        RefreshLetterCaptions();
    } else if (i == ShiftLeft || i == ShiftRight) {
        shiftActive_ = true;
        // The first tap brings the count to 1 and arms the shift; a second tap before any
        // character makes it 2 and cancels it.
        if (++shiftPressCount_ > 1) endOneShotShift();
        else setShiftKeysHighlighted(true);
        RefreshLetterCaptions();
    } else if (i == LettersToDigits1 || i == LettersToDigits2) {
        showLayer(Digits);
    } else if (i == LettersClose) {
        accept();
        return;
    }
    setFocus();
}

void frmKeyboard::cmdKeyOther_Click(Layer layer, int i) {
    if (isOtherCharacterKey(i)) {
        if (layer == Digits) caretCheck();
        // Uses the face and not the caption, because the caption of "&" is "&&". Unlike on the
        // letters layer, selected text is replaced.
        replaceSelection(face(layer, i));
    } else if (i == OtherSpace) {
        // Without a selection, space and Del act on the end of the text wherever the caret stands.
        if (txtEdit_ && txtEdit_->hasSelectedText()) replaceSelection(QStringLiteral(" "));
        else appendText(QStringLiteral(" "));
    } else if (i == KeyDel) {
        if (txtEdit_ && txtEdit_->hasSelectedText()) replaceSelection(QString());
        else removeLastCharacter();
    } else if (i == KeyEnter) {
        closeAfterFlash_ = true;
    } else if (i == LayerKey1 || i == LayerKey2) {
        showLayer(layer == Digits ? Symbols : Digits);
    } else if (i == ToLetters1 || i == ToLetters2) {
        showLayer(Letters);
    } else if (i == OtherClose) {
        accept();
        return;
    }
    if (isOtherCharacterKey(i) || i == OtherSpace || i == KeyDel || i == KeyEnter) flash(keys_[layer][i]);
    setFocus();
}

// ---- edits of the box -----------------------------------------------------

void frmKeyboard::caretCheck() {
    if (txtEdit_ && txtEdit_->cursorPosition() > txtEdit_->text().size()) txtEdit_->setCursorPosition(0);
}

void frmKeyboard::replaceSelection(const QString& text) {
    // QLineEdit's `insert` first deletes the selection, so an empty text serves to delete it.
    if (txtEdit_) txtEdit_->insert(text);
}

void frmKeyboard::appendText(const QString& text) {
    // `setText` drops the selection and moves the caret to the end.
    if (txtEdit_) txtEdit_->setText(txtEdit_->text() + text);
}

void frmKeyboard::removeLastCharacter() {
    if (!txtEdit_) return;
    const QString text = txtEdit_->text();
    txtEdit_->setText(text.size() < 2 ? QString() : text.left(text.size() - 1));
}

// The character before the caret goes; at the start of the text, the last one.
void frmKeyboard::deleteBeforeCaret() {
    if (!txtEdit_) return;
    // With a selection, the character before its start goes and the selected text stays: "abcd"
    // with "cd" selected becomes "acd".
    const int caret = txtEdit_->hasSelectedText() ? txtEdit_->selectionStart() : txtEdit_->cursorPosition();
    if (caret <= 0) return removeLastCharacter();
    QString text = txtEdit_->text();
    text.remove(caret - 1, 1);
    txtEdit_->setText(text);
    // `setText` has moved the caret to the end, so it is put back where the character was.
    txtEdit_->setCursorPosition(caret - 1);
}

// ---- the physical keyboard ------------------------------------------------

void frmKeyboard::keyPressEvent(QKeyEvent* e) {
    // Escape accepts like the other ways out, as the edits are already in the box.
    if (e->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    // `keyDown` must come first: on Backspace it looks at the text before `keyPress` shortens it.
    // Backspace has no printable text, so it is passed on as character 8. Enter types nothing and
    // closes on its release.
    keyDown(e->key());
    if (e->key() == Qt::Key_Backspace) keyPress(QChar(8));
    else if (!e->text().isEmpty() && e->text()[0].isPrint()) keyPress(e->text()[0]);
    e->accept();
}

void frmKeyboard::keyReleaseEvent(QKeyEvent* e) {
    // Auto-repeat sends releases while the key is still held; acting on them would make the
    // highlight flicker.
    if (!e->isAutoRepeat()) keyUp(e->key());
    e->accept();
}

void frmKeyboard::keyDown(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Qt's codes for A to Z equal the capital letters, so the key matches a face whatever the
        // shift state.
        const QChar letter(key);
        for (int i = 0; i < LetterKeys; ++i)
            if (isLetterCharacterKey(i) && face(Letters, i) == QString(letter))
                setHighlighted(keys_[Letters][i], true);
    } else if (key == Qt::Key_Space) {
        setHighlighted(keys_[Letters][LettersSpace], true);
    } else if (key == Qt::Key_Backspace) {
        setHighlighted(keys_[Letters][KeyDel], true);
        // One visible character left means this Backspace is about to empty the text, so the next
        // letter starts with a capital again.
        if (autoCapitalize_ && txtEdit_ && txtEdit_->text().trimmed().size() == 1) armOneShotShift();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        setHighlighted(keys_[Letters][KeyEnter], true);
        setHighlighted(keys_[Digits][KeyEnter], true);
    } else if (key == Qt::Key_Shift) {
        setShiftKeysHighlighted(true);
        // The press count is left alone, so a held physical Shift lasts until its release and not
        // for one character.
        shiftActive_ = true;
        RefreshLetterCaptions();
    }
}

void frmKeyboard::keyPress(QChar c) {
    const char16_t u = c.unicode();
    const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (letter) {
        if (layer_ == Letters) {
            caretCheck();
            // The character already has the case the system gave it; only a shift armed on the
            // keyboard turns it into a capital.
            replaceSelection(shiftPressCount_ >= 1 ? QString(c.toUpper()) : QString(c));
            if (shiftPressCount_ == 1) {
                endOneShotShift();
                RefreshLetterCaptions();
            }
        }
    } else if (u == ' ') {
        // With automatic capitals a space arms the shift for the first letter of the next word.
        // The highlight and captions follow after the space is typed.
        if (autoCapitalize_) {
            shiftActive_ = true;
            shiftPressCount_ = 1;
        } else {
            shiftPressCount_ = 0;
        }
        if (layer_ == Letters) {
            caretCheck();
            replaceSelection(QStringLiteral(" "));
        }
        if (autoCapitalize_) {
            setShiftKeysHighlighted(true);
            RefreshLetterCaptions();
        }
    } else if (u == '?' || u == '!') {
        shiftPressCount_ = 0;
        // Goes to the end of the text, not to the caret.
        if (layer_ == Letters) appendText(QString(c));
    } else if (PhysicalDigitsLayerCharacters.contains(c)) {
        shiftPressCount_ = 0;
        // Physical digits and signs are typed only while the digits layer is showing.
        if (layer_ == Digits) {
            caretCheck();
            replaceSelection(QString(c));
            RefreshLetterCaptions();
        }
    } else if (u == 8) {
        if (autoCapitalize_) {
            // Checked before the removal below, so a size of 1 means the text is about to become
            // empty.
            if (txtEdit_ && txtEdit_->text().trimmed().size() == 1) shiftPressCount_ = 1;
        } else {
            shiftPressCount_ = 0;
        }
        if (layer_ == Letters) {
            removeLastCharacter();
            RefreshLetterCaptions();
        }
    }
    // The digits-layer key that shows the character lights while it is held.
    if (c != ',' && (PhysicalDigitsLayerCharacters.contains(c) || u == '?' || u == '!'))
        for (int i = 0; i < OtherKeys; ++i)
            if (isOtherCharacterKey(i) && face(Digits, i) == QString(c)) setHighlighted(keys_[Digits][i], true);
    // Without automatic capitals no armed shift outlives a physical character, whichever branch
    // handled it.
    if (!autoCapitalize_) shiftPressCount_ = 0;
}

void frmKeyboard::keyUp(int key) {
    if (key == Qt::Key_CapsLock) {
        // Qt cannot read the toggle state itself: it turns with each release.
        capsLockOn_ = !capsLockOn_;
        setShiftKeysHighlighted(capsLockOn_);
        RefreshLetterCaptions();
    } else if (key == Qt::Key_Shift) {
        shiftActive_ = false;
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        closeAfterFlash_ = true;
        // Returns early so that the Enter highlight lasts until the timer clears it and closes the
        // dialog.
        tmrKey->start(TimerInterval());
        return;
    }
    for (int i = 0; i < LetterKeys; ++i)
        if (i != ShiftLeft && i != ShiftRight) setHighlighted(keys_[Letters][i], false);
    // An armed or held shift keeps its keys lit when some other key is released.
    if (shiftPressCount_ == 0 && !shiftActive_) setShiftKeysHighlighted(false);
    RefreshLetterCaptions();
    for (QPushButton* k : keys_[Digits]) setHighlighted(k, false);
}

}  // namespace touchui
