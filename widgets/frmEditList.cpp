/*
 * Shows a list of entries with ids and lets the user confirm one of them. The caller fills it with
 * addEntry() and names the id that may not be chosen. Each change of the selection or of the
 * excluded id goes through lstList_Click(), which sets the state of OK, and canAccept() reads that
 * same state, so the rule is kept in one place.
 */
#include "widgets/frmEditList.h"

#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using app::makeControl;
using app::place;

frmEditList::frmEditList(QWidget* parent)
    : TagDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmEditList");
    setWindowTitle(QStringLiteral("Reassign"));
    app::setFixedSizeTwips(this, 5010, 3660);
    lblList = makeControl<QLabel>(this, "lblList");
    place(lblList, 120, 120, 4770, 255);
    lstList = makeControl<QListWidget>(this, "lstList");
    place(lstList, 120, 375, 4770, 2400);
    lstList->setFont(QFont(QStringLiteral("Segoe UI"), 12));
    cmdOK = makeControl<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    place(cmdOK, 1170, 2940, 1800, 600);
    cmdCancel = makeControl<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    place(cmdCancel, 3090, 2940, 1800, 600);
    // Enter confirms nothing.
    for (QPushButton* b : {cmdOK, cmdCancel}) b->setAutoDefault(false);
    cmdOK->setEnabled(false);
    connect(lstList, &QListWidget::itemSelectionChanged, this, &frmEditList::lstList_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmEditList::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditList::reject);
    app::ApplyLocaleFont(this);
}

void frmEditList::setLabel(const QString& caption) { lblList->setText(caption); }
void frmEditList::setExcludedId(int id) {
    excludedId_ = id;
    // The entry already selected may be the one now excluded, so OK is worked out again at once.
    lstList_Click();
}
void frmEditList::clear() { lstList->clear(); }

void frmEditList::addEntry(const QString& text, int id) {
    auto* item = new QListWidgetItem(text, lstList);
    // The id travels with the row, so it stays right whatever the text or position. -1 stands for
    // no selection, and an entry with that id could not be confirmed.
    item->setData(Qt::UserRole, id);
}

int frmEditList::chosenId() const {
    const QList<QListWidgetItem*> chosen = lstList->selectedItems();
    return chosen.isEmpty() ? -1 : chosen.first()->data(Qt::UserRole).toInt();
}

bool frmEditList::canAccept() const { return cmdOK->isEnabled(); }

void frmEditList::lstList_Click() {
    const int id = chosenId();
    // With 7 excluded, choosing 7 turns OK off and choosing 3 turns it on. Until setExcludedId()
    // is called, the excluded id is 0.
    cmdOK->setEnabled(id != -1 && id != excludedId_);
}
