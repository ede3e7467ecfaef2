#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QTimer;

namespace app {
// Closes the splash window when it is still loaded, so that it does not stand
// in front of a message or dialog.
void CloseSplash();
// Hides it when it is loaded; its timer still closes it later.
void HideSplash();
}  // namespace app

// The splash window shown while the main window loads: the built-in picture,
// the version and a copyright line. A click closes it; so does its timer, 2000
// ms after Main enables it.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    QTimer* timer() const { return tmrSplash; }

    // "Version: 5.02 Revision: 0000", the number in the locale's form.
    static QString VersionText();

private:
    void unloadSplash();
    void mousePressEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

    QImage picture_;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QTimer* tmrSplash = nullptr;
};
