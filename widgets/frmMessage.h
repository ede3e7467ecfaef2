#pragma once

#include <QWidget>

class QLabel;

// The floating status message: one line of text in a small window without a
// title bar, shown without modality while the program works. Filled, shown and
// unloaded only by ShowStatusMessage and HideStatusMessage.
class frmMessage : public QWidget {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);
    QLabel* label() const { return lblMsg; }

private:
    QLabel* lblMsg = nullptr;
};
