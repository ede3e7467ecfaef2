// The session's results page: the two lists of readings with the count of
// each eye and the head rest, deleting a reading, and Done, which stores the
// session and opens the review on it.
#include "instrument/session/windows/frmMeasure.h"

#include "charting/ChartText.h"
#include "core/AppContext.h"
#include "core/Prompts.h"
#include "instrument/session/SessionSaving.h"
#include "instrument/session/windows/frmViewSignal.h"
#include "widgets/Navigator.h"
#include "widgets/SelectionByKeys.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowLayout.h"
#include "widgets/frmPopup.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using app::makeControl;
using app::place;
using app::TwipsToPixels;

void frmMeasure::buildResultsPage() {
    QWidget* page = picPanel[0] = makeControl<QWidget>(picPages, "picPanel(0)");
    place(page, 120, 0, 4050, 6615);
    buildEyeBlock(page, QStringLiteral("R"), 120, 360);
    buildEyeBlock(page, QStringLiteral("L"), 2205, 2520);

    fraMeasureStatus = makeControl<QGroupBox>(page, "fraMeasureStatus", QStringLiteral("Measurement Status"));
    place(fraMeasureStatus, 0, 4440, 3390, 630);
    lblEyeR = makeControl<QLabel>(fraMeasureStatus, "lblEyeR", QStringLiteral("Right:"));
    place(lblEyeR, 120, 270, 600, 255);
    lblMeasureStatusR = makeControl<QLabel>(fraMeasureStatus, "lblMeasureStatusR");
    place(lblMeasureStatusR, 720, 270, 900, 255);
    auto* separator = makeControl<QFrame>(fraMeasureStatus, "linSeparator");
    separator->setFrameShape(QFrame::VLine);
    place(separator, 1680, 210, 30, 360);
    lblEyeL = makeControl<QLabel>(fraMeasureStatus, "lblEyeL", QStringLiteral("Left:"));
    place(lblEyeL, 1800, 270, 600, 255);
    lblMeasureStatusL = makeControl<QLabel>(fraMeasureStatus, "lblMeasureStatusL");
    place(lblMeasureStatusL, 2400, 270, 900, 255);

    lblHeadRestStatus = makeControl<QLabel>(page, "lblHeadRestStatus", QStringLiteral("CENTER"));
    QFont bold = lblHeadRestStatus->font();
    bold.setBold(true);
    lblHeadRestStatus->setFont(bold);
    lblHeadRestStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblHeadRestStatus->setForegroundRole(QPalette::Highlight);
    place(lblHeadRestStatus, 2160, 5378, 1230, 300);
    cmdNCTMeasure = makeControl<QPushButton>(page, "cmdNCTMeasure", QStringLiteral("Measure Response"));
    place(cmdNCTMeasure, 2040, 5880, 1800, 600);
    cmdNCTMeasure->hide();
    cmdNCTMeasure->setEnabled(false);
}

// One eye's caption, its list of readings and the delete button at the list's
// lower right; the right eye's block stands above the left's.
void frmMeasure::buildEyeBlock(QWidget* page, const QString& eye, int captionTop, int listTop) {
    const bool left = eye == QLatin1String("L");
    const QString side = left ? QStringLiteral("Left") : QStringLiteral("Right");
    auto* caption = makeControl<QLabel>(page, QStringLiteral("lbl%1Eye").arg(side), side + QStringLiteral(" Eye"));
    app::placeAt(caption, 0, captionTop);
    QTreeWidget* list = buildList(page, eye, QStringLiteral("lvwNCTMeasures") + side);
    place(list, 0, listTop, 3390, 1800);
    auto* remove = makeControl<QPushButton>(page, QStringLiteral("cmdNCTMeasures%1Delete").arg(side), QStringLiteral("X"));
    place(remove, 3450, listTop + 1200, 600, 600);
    remove->setToolTip(QStringLiteral("Delete"));
    remove->setEnabled(false);
    connect(remove, &QPushButton::clicked, this, [this, eye] { deleteReading(eye); });
    connect(list, &QTreeWidget::itemClicked, this, [this, eye](QTreeWidgetItem* item) { list_ItemClick(eye, item); });
    (left ? lblLeftEye : lblRightEye) = caption;
    (left ? lvwNCTMeasuresLeft : lvwNCTMeasuresRight) = list;
    (left ? cmdNCTMeasuresLeftDelete : cmdNCTMeasuresRightDelete) = remove;
}

// A row reached with the keys (the arrows, Home/End, a Page key) does what a
// click on it does; the program's own choice of a row (a reading added, a
// signal window come to the front) does not.
QTreeWidget* frmMeasure::buildList(QWidget* page, const QString& eye, const QString& name) {
    auto* list = makeControl<app::SelectionByKeys<QTreeWidget>>(page, name);
    list->onSelectionByKeys([this, eye] { list_Click(eye); });
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->setHeaderLabels({QStringLiteral("#"), QStringLiteral("IOPcc"), QStringLiteral("IOPg"),
                           QStringLiteral("CRF"), QStringLiteral("CH")});
    const int widths[] = {400, 825, 720, 720, 645};
    for (int c = 0; c < 5; ++c) list->setColumnWidth(c, TwipsToPixels(widths[c]));
    list->setContextMenuPolicy(Qt::NoContextMenu);
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    return list;
}

QTreeWidget* frmMeasure::listOf(const QString& eye) const {
    return eye == QLatin1String("L") ? lvwNCTMeasuresLeft : lvwNCTMeasuresRight;
}

QPushButton* frmMeasure::deleteButtonOf(const QString& eye) const {
    return eye == QLatin1String("L") ? cmdNCTMeasuresLeftDelete : cmdNCTMeasuresRightDelete;
}

void frmMeasure::addRow(const session::Reading& r) {
    const bool left = r.Eye == QLatin1String("L");
    QTreeWidget* list = left ? lvwNCTMeasuresLeft : lvwNCTMeasuresRight;
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, QString::number(left ? LeftNumber : RightNumber));
    const float values[] = {r.IOPCC, r.IOPg, r.CRF, r.CH};
    for (int c = 0; c < 4; ++c) row->setText(c + 1, charting::FormatFixed(values[c], 1));
    row->setData(0, Qt::UserRole, r.Tag);
    list->setCurrentItem(row);
}

void frmMeasure::list_ItemClick(const QString& eye, QTreeWidgetItem* item) {
    if (!item) return;
    const int tag = item->data(0, Qt::UserRole).toInt();
    const bool left = eye == QLatin1String("L");
    frmViewSignal* front = nullptr;
    for (frmViewSignal* w : signalWindows()) {
        w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        w->setVisible((w->Eye() == QLatin1String("L")) == left);
        if (w->tag().toInt() == tag) front = w;
    }
    if (front) {
        front->show();
        front->raise();
        front->setFocus();
    }
    listOf(eye)->setFocus();
}

// A click on the list, not on a row, acts as a click on its selected row.
void frmMeasure::list_Click(const QString& eye) {
    if (QTreeWidgetItem* selected = listOf(eye)->currentItem()) list_ItemClick(eye, selected);
}

bool frmMeasure::eventFilter(QObject* watched, QEvent* e) {
    for (const QString& eye : {QStringLiteral("R"), QStringLiteral("L")}) {
        QTreeWidget* list = listOf(eye);
        if (watched == list && e->type() == QEvent::KeyPress) {
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete && deleteButtonOf(eye)->isEnabled()) {
                deleteReading(eye);
                return true;
            }
        }
        if (watched == list->viewport() && e->type() == QEvent::MouseButtonRelease) {
            // A click on a row is the list's own item click; one beside the rows is a click on the list.
            const auto* click = static_cast<QMouseEvent*>(e);
            if (click->button() == Qt::LeftButton && !list->itemAt(click->position().toPoint())) list_Click(eye);
        }
        if (watched == list->viewport() && e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            // The popup opens once the press is over, so the list sees its own click first.
            QTimer::singleShot(0, this, [this, eye] { list_MouseDown(eye); });
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmMeasure::list_MouseDown(const QString& eye) {
    if (!m_frmPopup || !deleteButtonOf(eye)->isEnabled() || !listOf(eye)->currentItem()) return;
    m_frmPopup->setTag(eye == QLatin1String("R") ? QStringLiteral("*") : QString());
    m_frmPopup->ShowPopupMeasure();
}

void frmMeasure::m_frmPopup_PopupMeasureDelete() {
    if (!m_frmPopup) return;
    deleteReading(m_frmPopup->tag().isEmpty() ? QStringLiteral("L") : QStringLiteral("R"));
}

// The question waits with events running: the panel may close meanwhile, or
// the row go with a delete of its own (the right button's menu opened as the
// question came). Its reading is found again by its tag after the answer.
void frmMeasure::deleteReading(const QString& eye) {
    QTreeWidget* list = listOf(eye);
    if (const QTreeWidgetItem* row = list->currentItem()) {
        const int tag = row->data(0, Qt::UserRole).toInt();
        const QString question = QStringLiteral("Are you sure you want to delete measurement %1 from the %2 eye?")
                                     .arg(row->text(0), eye == QLatin1String("L") ? QStringLiteral("LEFT")
                                                                                   : QStringLiteral("RIGHT"));
        const QPointer<frmMeasure> self(this);
        const app::MsgResult answer = prompts_.message(question, app::MsgButtons::YesNo, app::MsgIcon::Question, 2);
        if (!alive(self)) return;
        if (answer == app::MsgResult::Yes) removeReading(eye, tag);
    }
    deleteButtonOf(eye)->setEnabled(list->topLevelItemCount() > 0);
    cmdDone->setEnabled(lvwNCTMeasuresRight->topLevelItemCount() + lvwNCTMeasuresLeft->topLevelItemCount() > 0);
    followDone();
}

void frmMeasure::removeReading(const QString& eye, int tag) {
    QTreeWidgetItem* row = rowOfTag(listOf(eye), tag);
    if (!row) return;
    const bool left = eye == QLatin1String("L");
    if (frmViewSignal* w = signalWindows_.withTag(tag)) {
        if ((w->Eye() == QLatin1String("L")) == left) {
            int& count = left ? LeftCount : RightCount;
            --count;
            (left ? bLeftDone : bRightDone) = false;
        }
        signalWindows_.forget(w);
        session_.remove(tag);
        w->unload();
    }
    delete row;
    setStatusLabels();
    ArrangeSignalWindows(eye);
    afterDelete(eye);
}

// The measure buttons follow the head rest, as its next report would set them.
void frmMeasure::afterDelete(const QString&) {
    if (linkLost_) return;  // no reading can be taken any more
    const int code = HeadrestCode;
    applyHeadrestReport(code);
}

QTreeWidgetItem* frmMeasure::rowOfTag(QTreeWidget* list, int tag) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == tag) return list->topLevelItem(i);
    return nullptr;
}

void frmMeasure::selectRowOf(const QString& tag, const QString& eye) {
    QTreeWidget* list = listOf(eye);
    if (QTreeWidgetItem* row = rowOfTag(list, tag.toInt())) {
        list->setCurrentItem(row);
        list->scrollToItem(row);
    }
}

void frmMeasure::cmdDone_Click() {
    tmrIdle->stop();
    if (!bDeviceReady) {
        setCancelRequested(true);
        return;
    }
    const QPointer<frmMeasure> self(this);
    if (context_.CurrentPatientID == 0) {
        const app::MsgResult answer = prompts_.message(QStringLiteral("Do you wish to save this data?"),
                                                       app::MsgButtons::YesNo, app::MsgIcon::Question, 1);
        if (answer == app::MsgResult::Yes) {
            const int chosen = navigator_.choosePatient(widgets::PatientListMode::QuickSave);
            if (!alive(self)) return;
            if (chosen <= 0) {
                // Leaving the list without a choice keeps the readings: the user may try again.
                startIdle();
                return;
            }
            context_.CurrentPatientID = chosen;
        }
    }
    if (context_.CurrentPatientID > 0 && SessionCounter > 1) {
        if (!saveSession(context_.CurrentPatientID)) {
            if (alive(self)) startIdle();
            return;
        }
        UnloadSignalWindows();
        // The session is over. The review window opens maximised, and takes the
        // main window's caption as it finds it to put back when it closes.
        main_.setWindowTitle(app::ApplicationTitle);
        printHandedToReview_ = true;
        navigator_.openReview(context_.CurrentPatientID, session_.SessionDate);
        if (!alive(self)) return;
    }
    unloadPanel();
}

bool frmMeasure::saveSession(int patientId) {
    cmdDone->setEnabled(false);
    cmdCancel->setEnabled(false);
    session::SaveOutcome outcome;
    {
        app::WaitCursor busy;
        outcome = session::SaveSession(db_, session_, patientId);
    }
    if (outcome.error == 0) return true;
    cmdDone->setEnabled(true);
    cmdCancel->setEnabled(true);
    followDone();
    prompts_.message(QStringLiteral("The session could not be saved (error %1).\n\n%2\n\nNothing of it was stored; "
                                    "the readings are kept.")
                         .arg(outcome.error)
                         .arg(outcome.errorText),
                     app::MsgButtons::OK, app::MsgIcon::Critical);
    return false;
}
