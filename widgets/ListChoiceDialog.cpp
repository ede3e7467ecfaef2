/*
 * Lets the user pick one row from a list whose rows each carry an integer id. The base class
 * builds the window from a table of names, texts and measures, and the three forms at the end
 * supply only their own table. Each change of selection decides whether OK can be pressed, and the
 * caller reads the id of the selected row.
 */
#include "widgets/ListChoiceDialog.h"

#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using app::makeControl;

ListChoiceDialog::ListChoiceDialog(const Layout& layout, QWidget* parent) : TagDialog(parent) {
    setObjectName(QString::fromLatin1(layout.windowName));
    setWindowTitle(QString::fromLatin1(layout.caption));
    // CustomizeWindowHint turns off the default title bar buttons, so the close button is there
    // only when the layout asks for it.
    setWindowFlags(layout.closeBox ? (Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowCloseButtonHint)
                                   : (Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint));
    app::setFixedSizeTwips(this, layout.width, layout.height);
    label_ = makeControl<QLabel>(this, QString::fromLatin1(layout.labelName), QString::fromLatin1(layout.labelText));
    label_->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    app::place(label_, layout.labelTwips);
    list_ = makeControl<QListWidget>(this, QString::fromLatin1(layout.listName));
    list_->setFont(QFont(QStringLiteral("Segoe UI"), 12));
    app::place(list_, layout.listTwips);
    cmdOK = app::makeButton(this, "cmdOK", QStringLiteral("OK"), layout.okTwips, this,
                            &ListChoiceDialog::accept);
    cmdOK->setEnabled(false);
    cmdCancel = app::makeButton(this, "cmdCancel", QStringLiteral("Cancel"), layout.cancelTwips,
                                this, &ListChoiceDialog::reject);
    // Push buttons in a QDialog start as auto-default, which would let Enter pressed in the list
    // press one of them.
    for (QPushButton* b : {cmdOK, cmdCancel}) b->setAutoDefault(false);
    connect(list_, &QListWidget::itemSelectionChanged, this, &ListChoiceDialog::lstList_Click);
    app::ApplyLocaleFont(this);
}

void ListChoiceDialog::setListCaption(const QString& text) { label_->setText(text); }

// Giving the item its list as parent appends the row and makes the list its owner.
void ListChoiceDialog::addEntry(const QString& text, int id) {
    auto* item = new QListWidgetItem(text, list_);
    item->setData(Qt::UserRole, id);
}

void ListChoiceDialog::clearEntries() { list_->clear(); }

// The entry stays in the list but cannot be confirmed. The check runs at once because that row may
// already be selected: excluding 7 while row 7 is selected turns OK off.
void ListChoiceDialog::setExcludedId(int id) {
    hasExcluded_ = true;
    excludedId_ = id;
    lstList_Click();
}

// With no row selected the result is 0, so an entry added with id 0 could not be told from no
// choice.
int ListChoiceDialog::chosenId() const {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    return chosen.isEmpty() ? 0 : chosen.first()->data(Qt::UserRole).toInt();
}

void ListChoiceDialog::lstList_Click() {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    // The test for an empty selection must come first, as first() needs a row.
    cmdOK->setEnabled(!chosen.isEmpty() &&
                      !(hasExcluded_ && chosen.first()->data(Qt::UserRole).toInt() == excludedId_));
}

// The values fill the layout by position, and rectangles swapped by mistake would still compile.
// The label starts empty, for setListCaption to fill.
frmEditList::frmEditList(QWidget* parent)
    : ListChoiceDialog({"frmEditList", "Reassign", 5010, 3660, "lblList", "", QRect(120, 120, 4650, 240),
                        "lstList", QRect(120, 375, 4650, 2175), QRect(1050, 2700, 1800, 480),
                        QRect(2970, 2700, 1800, 480), true},
                       parent) {}

// Measures are in twips, 1440 to the inch: the width of 5040 is 3.5 inches. The right button ends
// at 3120 + 1800 = 4920, level with the list.
frmSelectRace::frmSelectRace(QWidget* parent)
    : ListChoiceDialog({"frmSelectRace", "Reassign Race", 5040, 3675, "lblRace", "Select a race to reassign",
                        QRect(120, 120, 4800, 240), "lstRaces", QRect(120, 360, 4800, 2265),
                        QRect(1200, 2955, 1800, 600), QRect(3120, 2955, 1800, 600), false},
                       parent) {}

frmSelectGroup::frmSelectGroup(QWidget* parent)
    : ListChoiceDialog({"frmSelectGroup", "Reassign Group", 5040, 3675, "lblGroup", "Select a group to reassign",
                        QRect(120, 120, 4800, 240), "lstGroups", QRect(120, 375, 4800, 2265),
                        QRect(1200, 2955, 1800, 600), QRect(3120, 2955, 1800, 600), false},
                       parent) {}
