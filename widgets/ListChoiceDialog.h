#pragma once

#include "widgets/TagDialog.h"

#include <QRect>

class QLabel;
class QListWidget;
class QPushButton;

// A dialog that picks one entry of a list the caller fills (text and id), any
// entry but an excluded one. tag(): "" after OK, "cancel" after Cancel or Esc,
// "abort" when closed otherwise; the dialog stays loaded for the caller to read.
// A double click only chooses; Enter confirms nothing.
class ListChoiceDialog : public app::TagDialog {
    Q_OBJECT
public:
    struct Layout {
        const char* windowName;
        const char* caption;
        int width, height;        // twips
        const char* labelName;
        const char* labelText;
        QRect labelTwips;
        const char* listName;
        QRect listTwips;
        QRect okTwips, cancelTwips;
        bool closeBox;
    };

    void setListCaption(const QString& text);
    void addEntry(const QString& text, int id);
    void clearEntries();
    // The id that cannot be confirmed (the list's tag); none by default.
    void setExcludedId(int id);
    int chosenId() const;  // 0 when none is chosen

protected:
    ListChoiceDialog(const Layout& layout, QWidget* parent);

private:
    void lstList_Click();

    QLabel* label_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool hasExcluded_ = false;
    int excludedId_ = 0;
};

// "Merge Patient to" and the options dialog's reassigning: the list choice dialog.
class frmEditList : public ListChoiceDialog {
    Q_OBJECT
public:
    explicit frmEditList(QWidget* parent = nullptr);
};

// The race that receives the patients of a deleted race.
class frmSelectRace : public ListChoiceDialog {
    Q_OBJECT
public:
    explicit frmSelectRace(QWidget* parent = nullptr);
};

// The group that receives the patients of a deleted group.
class frmSelectGroup : public ListChoiceDialog {
    Q_OBJECT
public:
    explicit frmSelectGroup(QWidget* parent = nullptr);
};
