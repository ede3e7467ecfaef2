#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <deque>
#include <utility>

class QKeyEvent;
class QWidget;

namespace app {

// Tells when Alt is pressed and let go in a window with nothing between: no
// other key, click, turn of the wheel or move of the window, and no dialog or
// menu over the window. Alt with anything else belongs to that: Alt+F4, Alt
// and a letter, Alt and a drag of the window manager's.
class AltTap : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Watches the window's keys for as long as it lives.
    explicit AltTap(QWidget& window);

signals:
    void tapped();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    // On X, a window manager's binding (Alt+F4) takes the keyboard while its
    // key is down: the program sees Alt go down and up with nothing between
    // but the grab, which the window system tells before it hands on the keys.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool keysInWindow(QObject* watched) const;
    bool aloneOnTheWire(const QKeyEvent& release) const;

    QWidget& window_;
    bool onX_ = false;
    bool alone_ = false;  // Alt is down in the window, and nothing else has happened since
    // What the window system sent: the key last pressed, whether it was
    // pressed with nothing held and nothing has come since, and the last keys
    // let go that were pressed alone (key code, time).
    std::uint8_t lastKey_ = 0;
    bool lastAlone_ = false;
    std::deque<std::pair<std::uint8_t, std::uint32_t>> aloneReleases_;
};

}  // namespace app
