// The panel's keys: Tab and Shift+Tab round its controls, Esc for its
// Cancel, and the spans while its controls are out of use, which the main
// window watches to keep the keys pressed meanwhile.
#include "instrument/session/windows/frmMeasure.h"

#include "input/FocusKeeper.h"
#include "widgets/TabRing.h"

#include <QKeyEvent>
#include <QPushButton>

frmMeasure::OutOfUseSpan::OutOfUseSpan(frmMeasure& panel) : panel_(&panel) { ++panel.outOfUseSpans_; }

frmMeasure::OutOfUseSpan::~OutOfUseSpan() {
    if (panel_ && --panel_->outOfUseSpans_ == 0) emit panel_->controlsBackInUse();
}

// To the keys the panel is a window of its own: Tab and Shift+Tab go round
// its controls and never on into the signal windows beside it, which would
// come to the front and choose their rows in the lists (and whose own Tab
// stays in them). A control of the panel taken out of use while it has the
// keys hands them on the same way, inside the panel, and the focus keeper
// gives them back once it is in use again. Meanwhile the panel itself holds
// them, and a Tab goes on from that control's place as it would from the
// control (1X waiting for a head-rest answer that comes late, or out of use
// for good once the instrument is lost). A person's Tab into a list reaches
// its chosen row, which then does what a click on the list does.
bool frmMeasure::focusNextPrevChild(bool next) {
    QWidget* from = window()->focusWidget();
    const QWidget* place = from && from != this ? from : app::FocusKeeper::lastChosenIn(this);
    QWidget* to = app::NextInTabRing(this, place, next);
    if (!to) return true;  // a Tab with nowhere to go stays here, not in the main window
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (app::KeysHandedOn(from)) return true;
    for (const QString& eye : {QStringLiteral("R"), QStringLiteral("L")})
        if (to == listOf(eye)) list_Click(eye);
    return true;
}

void frmMeasure::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && cmdCancel->isEnabled()) {
        cmdCancel_Click();
        return;
    }
    QWidget::keyPressEvent(e);
}
