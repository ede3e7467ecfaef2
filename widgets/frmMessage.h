#pragma once

#include <QWidget>

class QLabel;

// The floating status message: one line of text in a small window without a
// title bar, shown without modality while the program works. The main window's
// status display loads, shows and unloads it.
class frmMessage : public QWidget {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);
    QLabel* label() const { return lblMsg; }
    // Shows the text above every window, the window as wide as the text needs,
    // centred on the screen the first time; on the screen when this returns.
    void ShowText(const QString& text);

private:
    QLabel* lblMsg = nullptr;
    bool shown_ = false;
};
