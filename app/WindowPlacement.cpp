#include "app/WindowPlacement.h"

#include "core/FrameExtents.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/SettingsCatalog.h"
#include "core/Twips.h"

#include <QGuiApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace app {

namespace {
int number(const QString& text) { return RoundHalfEvenToInt(ParseLeadingNumber(text)); }

int extentWithin(int value, int screen) { return (value > 0 && value <= screen) ? value : screen; }

int edgeWithin(int value, int screen, int extent) {
    return (value >= 0 && value <= screen - extent) ? value : 0;
}

// The frame the window system draws around the window: as the X server holds
// it, else as Qt knows it; none while the window is not framed (yet), or when
// what the window system tells is no frame on this screen.
QMargins frameMargins(const QWidget& window) {
    if (const std::optional<QMargins> drawn = DrawnFrame(std::uint32_t(window.winId()))) return *drawn;
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    const QScreen* screen = window.screen();
    const std::optional<QMargins> margins = FrameWithin(
        std::int64_t(inner.left()) - frame.left(), std::int64_t(frame.right()) - inner.right(),
        std::int64_t(inner.top()) - frame.top(), std::int64_t(frame.bottom()) - inner.bottom(),
        screen ? screen->geometry().size() : QSize());
    return margins.value_or(QMargins());
}

// Fits the window's frame into its outer place once the window is framed in
// the normal state. A window manager frames a window some time after it is
// shown, and a window shown maximised gets its normal frame only when it is
// first restored; the window learns its frame from the moves and resizes
// that follow, as the window server holds it then: the extents a window
// manager writes on the window may still be those of the frame before (a
// window manager may write a restored window's new extents late, and Qt
// keeps the ones it read until the window is next configured). The window is
// fitted until its frame is the outer place, a few times at most: a window
// manager that keeps the window elsewhere wins.
class FrameFitter : public QObject {
public:
    FrameFitter(QWidget* window, QRect outer) : QObject(window), window_(window), outer_(outer) {
        atRest_.setSingleShot(true);
        atRest_.setInterval(AtRestMs);
        connect(&atRest_, &QTimer::timeout, this, &FrameFitter::fitWhereTheWindowRests);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (watched == window_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize ||
                                   type == QEvent::WindowStateChange))
            fit();
        return false;
    }

private:
    void fit() {
        if (!window_->isVisible() || window_->windowState() != Qt::WindowNoState) return;
        if (awaitingTheAskedPlace()) {
            atRest_.start();
            return;
        }
        const QMargins margins = frameMargins(*window_);
        if (margins.isNull()) return;  // not framed yet
        if (window_->geometry().marginsAdded(margins) == outer_ || ++fits_ > MaxFits) {
            window_->removeEventFilter(this);
            deleteLater();
            return;
        }
        asked_ = InnerGeometry(outer_, margins);
        window_->setGeometry(*asked_);
        atRest_.start();
    }
    // The place asked for may never come: a window manager held up may answer
    // with a place of its own. Once the window has stayed there a while, its
    // frame and itself agree, and it is fitted from there.
    void fitWhereTheWindowRests() {
        if (!awaitingTheAskedPlace()) return;
        asked_.reset();
        fit();
    }
    // A window manager moves the frame and the window in two steps: until
    // the window is at the place last asked for, the frame read may be the
    // new one around the window's old place (or the old one around the new),
    // and a fit to it would be off by the difference. A window manager that
    // puts the window elsewhere keeps it there.
    bool awaitingTheAskedPlace() const {
        if (!asked_) return false;
        const std::optional<QRect> now = ServerPlace(std::uint32_t(window_->winId()));
        return now && *now != *asked_;
    }
    static constexpr int MaxFits = 3;
    static constexpr int AtRestMs = 500;  // no move or resize for this long
    QWidget* window_;
    QRect outer_;
    std::optional<QRect> asked_;  // the window's own area last asked for
    QTimer atRest_;
    int fits_ = 0;
};

// The window's outer position and outer size, so that a restore puts it back
// exactly where it is.
Placement placementOf(const QWidget& window) {
    return {PixelsToTwips(window.pos().x()), PixelsToTwips(window.pos().y()),
            PixelsToTwips(window.frameGeometry().width()), PixelsToTwips(window.frameGeometry().height()),
            WindowStateNumber(window.windowState())};
}
}  // namespace

QRect InnerGeometry(const QRect& outer, const QMargins& frame) {
    const std::optional<QMargins> fits =
        FrameWithin(frame.left(), frame.right(), frame.top(), frame.bottom(), outer.size());
    return fits ? outer.marginsRemoved(*fits) : outer;
}

Placement PlaceWindow(const StoredPlacement& stored, QSize screen) {
    Placement p;
    p.width = extentWithin(number(stored.width), screen.width());
    p.height = extentWithin(number(stored.height), screen.height());
    p.left = edgeWithin(number(stored.left), screen.width(), p.width);
    p.top = edgeWithin(number(stored.top), screen.height(), p.height);
    const int state = number(stored.state);
    p.state = (state < 0 || state > 2) ? 0 : state;
    return p;
}

QSize ScreenSizeTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
    return {PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height())};
}

int WindowStateNumber(Qt::WindowStates states) {
    if (states & Qt::WindowMinimized) return 1;
    if (states & Qt::WindowMaximized) return 2;
    return 0;
}

Placement RestoreWindowPlacement(const AppContext& ctx, QWidget* window) {
    const QSize screen = ScreenSizeTwips();
    StoredPlacement stored;
    stored.width = ReadSetting(ctx, settings::WindowWidth, QString::number(screen.width()));
    stored.height = ReadSetting(ctx, settings::WindowHeight, QString::number(screen.height()));
    stored.left = ReadSetting(ctx, settings::WindowLeft);
    stored.top = ReadSetting(ctx, settings::WindowTop);
    stored.state = ReadSetting(ctx, settings::WindowState);
    const Placement p = PlaceWindow(stored, screen);
    const QRect outer(TwipsToPixels(p.left), TwipsToPixels(p.top), TwipsToPixels(p.width), TwipsToPixels(p.height));
    // The position is the frame's; the size is the window's own area.
    window->move(outer.topLeft());
    const QMargins frame = ExpectedFrame();
    window->resize(InnerGeometry(outer, frame).size());
    // A window manager that does not tell the frame beforehand: the window is
    // fitted once it is framed.
    if (frame.isNull()) new FrameFitter(window, outer);
    const Qt::WindowStates states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
    window->setWindowState(states[p.state]);
    return p;
}

void SaveWindowPlacement(const AppContext& ctx, const QWidget* window, const std::optional<Placement>& restored) {
    // An unshown window's size is its own area, without the frame it never got.
    const Placement p = (restored && !window->isVisible()) ? *restored : placementOf(*window);
    WriteSetting(ctx, settings::WindowState, QString::number(p.state));
    if (p.state != 0) return;
    WriteSetting(ctx, settings::WindowLeft, QString::number(p.left));
    WriteSetting(ctx, settings::WindowTop, QString::number(p.top));
    WriteSetting(ctx, settings::WindowWidth, QString::number(p.width));
    WriteSetting(ctx, settings::WindowHeight, QString::number(p.height));
}

}  // namespace app
