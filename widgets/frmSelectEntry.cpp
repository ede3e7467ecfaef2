/*
 * Implements one pick list dialog that two small subclasses fill with their own names, captions
 * and list position. Callers add entries with addEntry, each carrying an id, and read the pick
 * back through chosenId. The same chosenId drives the OK button on every selection change, and
 * canAccept repeats that button's state to the base dialog.
 */
#include "widgets/frmSelectEntry.h"

#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using app::makeControl;
using app::place;

frmSelectEntry::frmSelectEntry(const char* name, const QString& caption, const char* label,
                               const QString& labelText, const char* list, int listTop, QWidget* parent)
    : TagDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    app::setFixedSizeTwips(this, 5040, 3675);
    auto* lbl = makeControl<QLabel>(this, QString::fromLatin1(label), labelText);
    place(lbl, 120, 120, 4800, 255);
    lstEntries = makeControl<QListWidget>(this, QString::fromLatin1(list));
    place(lstEntries, 120, listTop, 4800, 2265);
    lstEntries->setFont(QFont(QStringLiteral("Segoe UI"), 12));
    cmdOK = makeControl<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    place(cmdOK, 1200, 2955, 1800, 600);
    cmdCancel = makeControl<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    place(cmdCancel, 3120, 2955, 1800, 600);
    // Buttons in a QDialog are auto-default from the start; switching this off keeps either from
    // becoming the default button just by taking the focus.
    for (QPushButton* b : {cmdOK, cmdCancel}) b->setAutoDefault(false);
    cmdOK->setEnabled(false);
    // Also runs when a selection is cleared, which disables OK again. As -1 stands for no choice,
    // an entry must not use -1 as its id.
    connect(lstEntries, &QListWidget::itemSelectionChanged, this, [this] { cmdOK->setEnabled(chosenId() != -1); });
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectEntry::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectEntry::reject);
    app::ApplyLocaleFont(this);
}

void frmSelectEntry::addEntry(const QString& text, int id) {
    // Passing the list to the constructor appends the item and gives the list ownership, so
    // nothing here deletes it.
    auto* item = new QListWidgetItem(text, lstEntries);
    item->setData(Qt::UserRole, id);
}

int frmSelectEntry::chosenId() const {
    const QList<QListWidgetItem*> chosen = lstEntries->selectedItems();
    // A QListWidget selects one row at most by default, so the first selected item is the only
    // one.
    return chosen.isEmpty() ? -1 : chosen.first()->data(Qt::UserRole).toInt();
}

bool frmSelectEntry::canAccept() const { return cmdOK->isEnabled(); }

// The list top of 375 twips meets the lower edge of the label, 120 + 255.
frmSelectGroup::frmSelectGroup(QWidget* parent)
    : frmSelectEntry("frmSelectGroup", QStringLiteral("Reassign Group"), "lblGroup",
                     QStringLiteral("Select a group to reassign"), "lstGroups", 375, parent) {}

// The same layout with the list 15 twips higher.
frmSelectRace::frmSelectRace(QWidget* parent)
    : frmSelectEntry("frmSelectRace", QStringLiteral("Reassign Race"), "lblRace",
                     QStringLiteral("Select a race to reassign"), "lstRaces", 360, parent) {}
