/*
 * Shows up to 25 thickness readings in a grid of read-only boxes and lets the keyboard switch
 * single ones in or out of the average. setReadings fills the boxes and the accepted_ flags; from
 * then on the box texts are the data, which boxValue parses back for Lowest and UpdateStatistics.
 * Key presses reach the dialog through eventFilter and go on to txtCCTValues_KeyDown, which keeps
 * the flag, the statistics and the OK button in step. Call setReadings before asking for results,
 * since they are read from the boxes.
 */
#include "instrument/session/windows/frmViewCCT.h"

#include "analysis/ThicknessStatistics.h"
#include "charting/ChartText.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "instrument/PachyReadingRecord.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <vector>

using app::makeControl;
using app::place;

namespace {
constexpr int kColumns = 5;
const QString NoValue = QStringLiteral("---");
}  // namespace

frmViewCCT::frmViewCCT(QWidget* parent) : TagDialog(parent) {
    setObjectName("frmViewCCT");
    setWindowTitle(QStringLiteral("Measured CCT Values"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    app::setFixedSizeTwips(this, 3720, 3960);
    buildControls();
}

void frmViewCCT::buildControls() {
    auto statBox = [this](const char* name, int left) {
        auto* box = makeControl<QLineEdit>(this, name);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        place(box, left, 120, 615, 285);
        return box;
    };
    lblAvg = makeControl<QLabel>(this, "lblAvg", QStringLiteral("Avg:"));
    app::placeAt(lblAvg, 480, 165);
    txtAvg = statBox("txtAvg", 833);
    lblSD = makeControl<QLabel>(this, "lblSD", QStringLiteral("SD:"));
    app::placeAt(lblSD, 1920, 165);
    txtSD = statBox("txtSD", 2273);

    fraThickness = makeControl<QGroupBox>(this, "fraThickness(0)", QStringLiteral("Individual thickness values"));
    place(fraThickness, 120, 600, 3495, 2775);
    QFont boxFont(QStringLiteral("Segoe UI"), 9);
    boxFont.setBold(true);
    for (int i = 0; i < kBoxes; ++i) {
        auto* box = makeControl<QLineEdit>(fraThickness, QStringLiteral("txtCCTValues(%1)").arg(i));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(boxFont);
        // The column is the remainder and the row the quotient by kColumns: box 7 lands in column
        // 2, row 1, so its left is 240 + 1200 = 1440 and its top 360 + 300 = 660 twips.
        place(box, 240 + 600 * (i % kColumns), 360 + 300 * (i / kColumns), 600, 300);
        box->installEventFilter(this);
        txtCCTValues[static_cast<size_t>(i)] = box;
    }
    lblHelp[0] = makeControl<QLabel>(fraThickness, "lblHelp(0)", QStringLiteral("Use: Arrow keys to scroll."));
    app::placeAt(lblHelp[0], 240, 2040);
    lblHelp[1] = makeControl<QLabel>(fraThickness, "lblHelp(1)",
                                     QStringLiteral("Delete to reject a value / Insert to accept a value."));
    lblHelp[1]->setWordWrap(true);
    place(lblHelp[1], 600, 2235, 1800, 420);

    chkSelectAll = makeControl<QCheckBox>(this, "chkSelectAll", QStringLiteral("Select all"));
    app::placeAt(chkSelectAll, 120, 3540);
    // The handler hangs on clicked, which setChecked does not emit, so setting the start state
    // here runs no statistics.
    chkSelectAll->setChecked(true);
    chkSelectAll->hide();
    cmdOK = makeControl<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    place(cmdOK, 1320, 3480, 1095, 375);
    cmdOK->setDefault(true);
    cmdCancel = makeControl<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    place(cmdCancel, 2520, 3480, 1095, 375);
    // Without this, Cancel would take the default role from OK whenever it got the focus.
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmViewCCT::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmViewCCT::reject);
    connect(chkSelectAll, &QCheckBox::clicked, this, &frmViewCCT::chkSelectAll_Click);
}

// Centres the dialog on the free area of its screen and puts the focus in the first box, so that
// the arrow keys have a starting point.
void frmViewCCT::load() {
    app::ApplyLocaleFont(this);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    txtCCTValues[0]->setFocus();
}

void frmViewCCT::setReadings(const instrument::PachyReadingRecord& record) {
    for (int i = 0; i < kBoxes; ++i) {
        const auto at = static_cast<size_t>(i);
        const bool taken = record.readings[at] > 0;
        txtCCTValues[at]->setText(taken ? record.readingTexts[at] : QString());
        setAccepted(i, taken);
    }
    // These two come from the record and are not worked out here; they stay until UpdateStatistics
    // runs for the first time.
    txtAvg->setText(charting::FormatFixed(record.average, 1));
    txtSD->setText(charting::FormatFixed(record.sd, 1));
    cmdOK->setEnabled(anyAccepted());
}

QString frmViewCCT::averageText() const { return txtAvg->text(); }
QString frmViewCCT::sdText() const { return txtSD->text(); }

// Reads the value back from the shown text, so the statistics work on whole numbers even if the
// text carries decimals.
int frmViewCCT::boxValue(int i) const {
    return app::RoundHalfEvenToInt(app::ParseLeadingNumber(txtCCTValues[static_cast<size_t>(i)]->text()));
}

std::int16_t frmViewCCT::Lowest() const {
    int lowest = 0;
    for (int i = 0; i < kBoxes; ++i) {
        const int v = boxValue(i);
        // 0 stands for "none found yet", which is unambiguous because values of 0 or less are
        // skipped. With 540, 0 and 532 the result goes 540, 540, 532.
        if (v > 0 && (lowest == 0 || v < lowest)) lowest = v;
    }
    // Capped at 32767 before the cast, as a larger int would not fit the 16-bit result.
    return static_cast<std::int16_t>(std::min(lowest, int{std::numeric_limits<std::int16_t>::max()}));
}

// Sets the flag and the text colour together; change accepted_ through here, or a box will look
// different from how it is counted.
void frmViewCCT::setAccepted(int i, bool on) {
    accepted_[static_cast<size_t>(i)] = on;
    QLineEdit* box = txtCCTValues[static_cast<size_t>(i)];
    QPalette p = box->palette();
    p.setColor(QPalette::Text, on ? palette().color(QPalette::WindowText) : greyText());
    box->setPalette(p);
}

bool frmViewCCT::anyAccepted() const { return std::find(accepted_.begin(), accepted_.end(), true) != accepted_.end(); }

bool frmViewCCT::canAccept() const { return cmdOK->isEnabled(); }

void frmViewCCT::UpdateStatistics() {
    std::vector<std::int16_t> kept;
    for (int i = 0; i < kBoxes; ++i) {
        const int v = boxValue(i);
        // Both tests are needed: the flag alone can be set on a box without a value, and that box
        // must not pull the average down.
        if (accepted_[static_cast<size_t>(i)] && v > 0)
            kept.push_back(static_cast<std::int16_t>(std::min(v, int{std::numeric_limits<std::int16_t>::max()})));
    }
    // With nothing kept there is no average to work out, so both fields show the placeholder and
    // the calculations are not called.
    if (kept.empty()) {
        txtAvg->setText(NoValue);
        txtSD->setText(NoValue);
        return;
    }
    txtAvg->setText(charting::FormatFixed(analysis::CalculateAverage(kept), 1));
    txtSD->setText(charting::FormatFixed(analysis::CalculateStandardDeviation(kept), 1));
}

// The box that an arrow key leads to: rows and columns wrap into the next
// column (down) or the previous one (up), the last to the first and back.
int frmViewCCT::nextBox(int i, int key) {
    switch (key) {
    case Qt::Key_Left: return i == 0 ? kBoxes - 1 : i - 1;
    case Qt::Key_Right: return i == kBoxes - 1 ? 0 : i + 1;
    // Below the last row the step goes to the top of the next column: box 22 gives (2 + 1) % 5 =
    // 3, and box 24 gives 0.
    case Qt::Key_Down: return i + kColumns < kBoxes ? i + kColumns : (i % kColumns + 1) % kColumns;
    // The reverse of Down. Adding kColumns - 1 steps one column back without going negative: box 3
    // gives 20 + 7 % 5 = 22, and box 0 gives 20 + 4 = 24.
    case Qt::Key_Up: return i >= kColumns ? i - kColumns : kBoxes - kColumns + (i + kColumns - 1) % kColumns;
    default: return i;
    }
}

void frmViewCCT::txtCCTValues_KeyDown(int i, int key) {
    // A box without a value ignores Insert and Delete, so it cannot be accepted from the keyboard.
    if ((key == Qt::Key_Insert || key == Qt::Key_Delete) && boxValue(i) > 0) {
        setAccepted(i, key == Qt::Key_Insert);
        UpdateStatistics();
    }
    // Insert, Delete and other keys that are not arrows come back as the same box, so the focus
    // stays where it is.
    const int to = nextBox(i, key);
    if (to != i) txtCCTValues[static_cast<size_t>(to)]->setFocus(Qt::TabFocusReason);
    cmdOK->setEnabled(anyAccepted());
}

void frmViewCCT::chkSelectAll_Click() {
    const bool on = chkSelectAll->isChecked();
    for (int i = 0; i < kBoxes; ++i) setAccepted(i, on);
    cmdOK->setEnabled(on);
    UpdateStatistics();
}

// Turns the watched object into a box index by its place in txtCCTValues; objects not in the array
// go to the base class.
bool frmViewCCT::eventFilter(QObject* watched, QEvent* e) {
    const auto found = std::find(txtCCTValues.begin(), txtCCTValues.end(), watched);
    if (found == txtCCTValues.end()) return TagDialog::eventFilter(watched, e);
    const int i = static_cast<int>(found - txtCCTValues.begin());
    // The box is also the timer's context object, so the pending call is dropped if the box is
    // destroyed first. Returning false lets the line edit handle the focus event itself.
    if (e->type() == QEvent::FocusIn) {
        // After the line edit's own focus handling, which may place the cursor.
        QTimer::singleShot(0, *found, [box = *found] { box->selectAll(); });
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Enter and Esc belong to the dialog's buttons.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab ||
        key == Qt::Key_Backtab)
        return false;
    // The key is reported as handled even when it did nothing, so the line edit does not use the
    // arrows to move its cursor.
    txtCCTValues_KeyDown(i, key);
    return true;
}
