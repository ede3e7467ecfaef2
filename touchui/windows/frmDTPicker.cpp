/*
 * Edits the date of a bound field through three boxes, one for each part of the date. The
 * constructor builds the columns and takes their order from the locale; `setDTPickerControl` then
 * binds the field, which holds the only copy of the date. Arrows reach it through `step`, typed
 * numbers through `writeNumber`, either when a box loses the focus or when the numeric keyboard
 * closes. `tags_` keeps the text each box returns to when its number is refused.
 */
#include "touchui/windows/frmDTPicker.h"

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/LocaleFormats.h"
#include "touchui/TouchTiming.h"
#include "touchui/windows/TouchPictures.h"
#include "touchui/windows/frmKeyboard.h"
#include "touchui/windows/frmUpDown.h"
#include "widgets/BoxAnswers.h"
#include "widgets/DateField.h"
#include "widgets/FilteredLineEdit.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/WindowLayout.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace touchui {

namespace {
// Left edges in twips: columns are 600 wide with gaps of 120, so 120 + 600 + 120 gives 840.
const int ColumnLeft[3] = {120, 840, 1560};

// The leading digits of a text as a number; 0 when it starts with none.
int leadingNumber(const QString& text) {
    int value = 0, digits = 0;
    for (QChar c : text) {
        // Stopping at nine digits keeps the value within an int, as 999999999 still fits. "12a5"
        // gives 12.
        if (c < u'0' || c > u'9' || digits == 9) break;
        value = value * 10 + (c.unicode() - u'0');
        ++digits;
    }
    return value;
}
}  // namespace

frmDTPicker::frmDTPicker(app::AppContext& context, app::FormRegistry& forms, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(context), forms_(forms) {
    setObjectName("frmDTPicker");
    setWindowTitle(QStringLiteral("Keyboard"));
    app::setFixedSizeTwips(this, 4200, 2370);
    QWidget* picLayer = MakeKeyPanel(this, QStringLiteral("picLayer"), 4200, 2370);
    tmrKeyUp = new QTimer(this);
    tmrKeyDown = new QTimer(this);
    // One timer serves all the up arrows and one all the down arrows. The column is read at each
    // tick, so the pressed handler must set it before it starts the timer.
    connect(tmrKeyUp, &QTimer::timeout, this, [this] { step(upColumn_, +1); });
    connect(tmrKeyDown, &QTimer::timeout, this, [this] { step(downColumn_, -1); });
    // The panel and both timers must exist by now: `buildColumn` looks the panel up by name and
    // connects the arrows to the timers.
    for (int column = 0; column < 3; ++column) buildColumn(column);
    cmdClose = app::makeControl<QPushButton>(picLayer, "cmdClose", QStringLiteral("OK"));
    app::place(cmdClose, 3480, 1650, 600, 600);
    cmdClose->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    QString pattern, separator;
    app::GetShortDatePatternAndSeparator(pattern, separator);
    columns_ = DateColumnsFor(pattern, separator);
    for (int column = 0; column < 3; ++column) lblDate[column]->setText(columns_.captions[column]);
}

void frmDTPicker::buildColumn(int column) {
    QWidget* layer = findChild<QWidget*>("picLayer");
    const QFont large(QStringLiteral("Segoe UI"), 12);
    const int left = ColumnLeft[column];
    auto arrow = [&](const char* name, int top, bool up) {
        auto* b = app::makeControl<QPushButton>(layer, QStringLiteral("%1(%2)").arg(name).arg(column));
        app::place(b, left, top, 600, 600);
        b->setIcon(ArrowPicture(up));
        b->setIconSize(b->size() / 2);
        // An arrow takes the focus as it is tapped, so a number typed into a box
        // is written before the arrow steps it.
        b->setAutoDefault(false);
        return b;
    };
    cmdUp[column] = arrow("cmdUp", 120, true);
    cmdDown[column] = arrow("cmdDown", 1650, false);
    lblDate[column] = app::makeControl<QLabel>(layer, QStringLiteral("lblDate%1").arg(column));
    app::place(lblDate[column], left, 840, 600, 330);
    lblDate[column]->setAlignment(Qt::AlignCenter);
    lblDate[column]->setFont(large);
    lblDate[column]->setAutoFillBackground(true);
    QPalette filled = lblDate[column]->palette();
    filled.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    lblDate[column]->setPalette(filled);
    auto* box = app::makeControl<app::FilteredLineEdit>(layer, QStringLiteral("txtDate%1").arg(column));
    app::place(box, left, 1200, 600, 330);
    box->setFrame(false);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(large);
    box->setCharacterFilter([](QChar c) { return c >= u'0' && c <= u'9'; });
    box->installEventFilter(this);
    txtDate[column] = box;
    connect(box, &app::FilteredLineEdit::released, this, [this, column] { txtDate_MouseUp(column); });

    // A press only starts the timer; the step of a short tap comes from `clicked`. Held for 400 ms
    // at an interval of 150, an arrow steps at 150 and 300 and once more on release. Qt emits
    // `released` before `clicked`, so the timer has stopped by that last step.
    connect(cmdUp[column], &QPushButton::pressed, this, [this, column] {
        upColumn_ = column;
        tmrKeyUp->start(TimerInterval());
    });
    connect(cmdUp[column], &QPushButton::released, tmrKeyUp, &QTimer::stop);
    connect(cmdUp[column], &QPushButton::clicked, this, [this, column] { step(column, +1); });
    connect(cmdDown[column], &QPushButton::pressed, this, [this, column] {
        downColumn_ = column;
        tmrKeyDown->start(TimerInterval());
    });
    connect(cmdDown[column], &QPushButton::released, tmrKeyDown, &QTimer::stop);
    connect(cmdDown[column], &QPushButton::clicked, this, [this, column] { step(column, -1); });
}

void frmDTPicker::done(int result) {
    // Moving the focus to the button makes the box that had it run `txtDate_LostFocus`, which
    // writes its number. This has to happen before the dialog closes.
    if (!closingByBox_) cmdClose->setFocus(Qt::OtherFocusReason);
    QDialog::done(result);
}

void frmDTPicker::closeEvent(QCloseEvent* e) {
    // QDialog's handler rejects a visible dialog, which calls `done` while this flag is set, so
    // the focus is not moved and no number is written from there.
    closingByBox_ = true;
    QDialog::closeEvent(e);
    closingByBox_ = false;
}

// A field whose typed parts make no date is shown and stepped from the last
// date it held; whatever the pop-up writes is a whole date again.
QDate frmDTPicker::fieldDate() const {
    // The pointer is a QPointer and turns null when the field is destroyed; callers then get an
    // invalid date.
    if (!dtpDTPicker_) return {};
    const QDate date = dtpDTPicker_->date();
    return date.isValid() ? date : dtpDTPicker_->lastDate();
}

// Passing null only unbinds the field and leaves the boxes as they are. Otherwise the texts are
// set first and copied into `tags_` last, so that a refused number has something to fall back on
// even before any focus event was counted.
void frmDTPicker::setDTPickerControl(app::DateField* field) {
    dtpDTPicker_ = field;
    if (!field) return;
    PlaceBeside(this, field, app::TwipsToPixels(30));
    showPart(columns_.monthIndex, 2);
    showPart(columns_.dayIndex, 2);
    showPart(columns_.yearIndex, 4);
    txtDate[columns_.monthIndex]->setMaxLength(2);
    txtDate[columns_.dayIndex]->setMaxLength(2);
    txtDate[columns_.yearIndex]->setMaxLength(4);
    // The box that has the focus when the pop-up opens got it with the window.
    for (int column = 0; column < 3; ++column) tags_[column] = txtDate[column]->text();
}

void frmDTPicker::showPart(int column, int width) {
    // Pads with zeros on opening: month 3 shows as "03".
    txtDate[column]->setText(
        QStringLiteral("%1").arg(PartOf(fieldDate(), columns_.partAt(column)), width, 10, QChar('0')));
}

void frmDTPicker::showPart(int column) {
    // Used after a step and unpadded: stepping month 3 up shows "4".
    txtDate[column]->setText(QString::number(PartOf(fieldDate(), columns_.partAt(column))));
}

// Every step starts from the field's date, not from the box's text. The null check also covers a
// timer tick that comes after the field is gone. When `WithPart` gives no date the field stays as
// it was and the box is refreshed from it.
void frmDTPicker::step(int column, int direction) {
    if (!dtpDTPicker_ || column < 0 || column > 2) return;
    const DatePart part = columns_.partAt(column);
    const QDate date = fieldDate();
    const QDate min = dtpDTPicker_->minimumDate(), max = dtpDTPicker_->maximumDate();
    if (!StepAllowed(date, part, direction, min, max)) return;
    if (auto stepped = WithPart(date, part, PartOf(date, part) + direction, min, max))
        dtpDTPicker_->setDate(*stepped);
    showPart(column);
}

// Changes one part of the field's current date and leaves the box's text alone, so each caller
// decides what to show after a refusal. Text without leading digits counts as 0.
bool frmDTPicker::writeNumber(int column, const QString& text) {
    if (!dtpDTPicker_) return false;
    auto date = WithPart(fieldDate(), columns_.partAt(column), leadingNumber(text),
                         dtpDTPicker_->minimumDate(), dtpDTPicker_->maximumDate());
    if (!date) return false;
    dtpDTPicker_->setDate(*date);
    return true;
}

// Focus moving between the pop-up's own controls counts; a focus that goes
// with the window (the numeric keyboard opening over it) does not.
bool frmDTPicker::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        // The cast is valid only because the event type was checked first.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        for (int column = 0; column < 3; ++column) {
            if (watched != txtDate[column] || reason == Qt::ActiveWindowFocusReason ||
                reason == Qt::PopupFocusReason)
                continue;
            if (e->type() == QEvent::FocusIn) txtDate_GotFocus(column);
            else txtDate_LostFocus(column);
        }
    }
    // The event is only observed here; the box still has to get it.
    return QDialog::eventFilter(watched, e);
}

void frmDTPicker::txtDate_GotFocus(int column) { tags_[column] = txtDate[column]->text(); }

void frmDTPicker::txtDate_LostFocus(int column) {
    // An accepted number stays as typed, so "7" is not padded to "07". An empty or refused one
    // gives way to the text from when the box got the focus.
    const QString text = txtDate[column]->text();
    if (text.isEmpty() || !writeNumber(column, text)) txtDate[column]->setText(tags_[column]);
}

void frmDTPicker::txtDate_MouseUp(int column) {
    if (!app::TouchPopupMayOpen(context_, forms_, QStringLiteral("frmKeyboard"))) return;
    app::FilteredLineEdit* box = txtDate[column];
    // Kept apart from `tags_`, because the box may already hold a number typed since it got the
    // focus.
    const QString before = box->text();
    {
        frmKeyboard keyboard(this);
        forms_.add(&keyboard);
        keyboard.ShowNumericInput(true);
        // The box must be set before `SelectAll`, which selects the text in it. The selection lets
        // the first digit replace the old number; without it a box already at its maximum length
        // would take no more digits.
        keyboard.setTextEdit(box);
        keyboard.SelectAll();
        app::RunToAnswer(keyboard);
    }
    // The focus change caused by the keyboard's window is ignored by `eventFilter`, so its result
    // is handled here. An emptied box gets its old text back and nothing is written.
    if (box->text().isEmpty()) {
        box->setText(before);
        return;
    }
    if (!writeNumber(column, box->text())) {
        // A refused number returns to the text from the last counted focus, and that value is
        // written to the field again.
        box->setText(tags_[column]);
        writeNumber(column, tags_[column]);
    }
}

}  // namespace touchui
