#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

// The busy window: a caption, a line of text and a bar that fills in ten steps
// and starts again, shown without modality during long database work. The bar
// moves only while the event loop runs. Shown and unloaded only by
// ShowProgressMessage and HideProgressMessage.
class frmProgressMsg : public QWidget {
    Q_OBJECT
public:
    explicit frmProgressMsg(QWidget* parent = nullptr);
    QLabel* label() const { return lblMsg; }

private:
    void tmrProgress_Timer();
    void closeEvent(QCloseEvent* e) override;

    QLabel* lblMsg = nullptr;
    QProgressBar* prgBar = nullptr;
    QTimer* tmrProgress = nullptr;
};
