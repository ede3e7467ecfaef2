#pragma once

#include "options/LookupTables.h"

#include <QWidget>
#include <array>
#include <vector>

class QGroupBox;
class QIcon;
class QListWidget;
class QPushButton;
namespace app { class Prompts; }
namespace db { class Database; }

namespace options {

// The "Tables" page of the options dialog: adds, renames, deletes and
// reassigns groups and races. Each change goes to the database the moment it
// is confirmed (the dialog's OK, Apply and Cancel do nothing here); a change
// that moves patients is one transaction, and the lists change only after it
// was stored.
class TablesPage : public QWidget {
    Q_OBJECT
public:
    TablesPage(db::Database& db, app::Prompts& prompts, QWidget* parent = nullptr);

    // Fills both lists from the database, no row selected.
    void load();
    // Shows the frame of a table (0 groups, 1 races).
    void selectTable(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum Button { AddNew, Edit, Delete, Reassign };
    QIcon pictureOf(Button button) const;
    QGroupBox* buildFrame(LookupTable table, QListWidget*& list, std::array<QPushButton*, 4>& buttons);
    void UpdateGroupButtons();
    void UpdateRaceButtons();
    void addEntry(LookupTable table);
    void editEntry(LookupTable table);
    void deleteGroup();
    void deleteRace();
    void reassign(LookupTable table);
    // Moves the patients and removes the entry; the list row goes after the commit.
    void moveAndDelete(LookupTable table, int row, int toId);
    std::optional<QString> askName(LookupTable table, bool editing, const QString& current);
    bool nameRefused(LookupTable table, const QString& name, bool editing);
    void reportFailure(int rc);
    QListWidget* listOf(LookupTable table) const;
    std::vector<QString> namesOf(LookupTable table) const;
    void appendRow(LookupTable table, const LookupEntry& entry);
    void removeRow(LookupTable table, int row);

    db::Database& db_;
    app::Prompts& prompts_;
    QListWidget* lstTables = nullptr;
    QGroupBox* fraGroups = nullptr;
    QGroupBox* fraRaces = nullptr;
    QListWidget* lstGroups = nullptr;
    QListWidget* lstRaces = nullptr;
    std::array<QPushButton*, 4> cmdGroups{};
    std::array<QPushButton*, 4> cmdRaces{};
    std::vector<bool> GroupReadOnlyFlags;
};

}  // namespace options
