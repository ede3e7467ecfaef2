#pragma once

#include "widgets/TagDialog.h"

class QLabel;
class QListWidget;
class QPushButton;

// Picks one entry of a list the caller fills, any entry but the one whose id
// the caller excludes (it can be selected, not confirmed). tag(): "" for OK,
// "cancel" for Cancel or Esc, "abort" for the close box.
class frmEditList : public app::TagDialog {
    Q_OBJECT
public:
    explicit frmEditList(QWidget* parent = nullptr);

    void setLabel(const QString& caption);
    void setExcludedId(int id);
    void clear();
    void addEntry(const QString& text, int id);
    // The id of the chosen entry; -1 for none.
    int chosenId() const;

private:
    bool canAccept() const override;
    void lstList_Click();

    QLabel* lblList = nullptr;
    QListWidget* lstList = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    int excludedId_ = 0;
};
