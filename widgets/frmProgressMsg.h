#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

// The busy window: a caption, a line of text and a bar that fills in ten steps
// and starts again, shown without modality during long database work. The bar
// moves only while the event loop runs. The main window's status display
// loads, shows and unloads it.
class frmProgressMsg : public QWidget {
    Q_OBJECT
public:
    explicit frmProgressMsg(QWidget* parent = nullptr);
    QLabel* label() const { return lblMsg; }
    // Shows the text under the program's title above every window, centred on
    // the screen the first time; on the screen when this returns.
    void ShowText(const QString& text);

private:
    void tmrProgress_Timer();
    void closeEvent(QCloseEvent* e) override;

    QLabel* lblMsg = nullptr;
    QProgressBar* prgBar = nullptr;
    QTimer* tmrProgress = nullptr;
    bool shown_ = false;
};
