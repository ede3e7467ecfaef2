#pragma once

#include "widgets/TagDialog.h"

class QLabel;
class QListWidget;
class QPushButton;

// The twin pick lists that choose where the patients of a deleted group or
// race go: OK only with an entry chosen. tag(): "" for OK, "cancel" for
// Cancel or Esc, "abort" for any other close.
class frmSelectEntry : public app::TagDialog {
    Q_OBJECT
public:
    void addEntry(const QString& text, int id);
    int chosenId() const;  // -1 for none

protected:
    frmSelectEntry(const char* name, const QString& caption, const char* label, const QString& labelText,
                   const char* list, int listTop, QWidget* parent);

private:
    bool canAccept() const override;

    QListWidget* lstEntries = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

class frmSelectGroup : public frmSelectEntry {
    Q_OBJECT
public:
    explicit frmSelectGroup(QWidget* parent = nullptr);
};

class frmSelectRace : public frmSelectEntry {
    Q_OBJECT
public:
    explicit frmSelectRace(QWidget* parent = nullptr);
};
