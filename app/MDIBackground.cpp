/*
 * Composes a background picture for the client area of a multiple-document window and sets it as
 * the area's background brush. Setting a client installs event filters on the window and its area
 * and sizes an off-screen canvas; a later resize or state change comes back through the filter and
 * makes a new canvas. Each composition lays the colour or gradient down first and the picture over
 * it. The property setters only store their value and repaint when auto refresh is on.
 */
#include "app/MDIBackground.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QPainter>
#include <QPalette>
#include <QStyle>

namespace {

// Red sits in the low byte, so 0x00FF8040 becomes red 0x40, green 0x80, blue 0xFF; the top byte is
// ignored.
QColor toQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::uint32_t fromQColor(const QColor& c) {
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// The system colours by their index, taken from the application's palette.
QPalette::ColorRole roleOfSystemColor(std::uint32_t index) {
    // The index is the colour value without its high bit: 0x8000000C gives 12, the Dark role. An
    // index not listed falls back to the Window role.
    switch (index) {
    case 5: return QPalette::Base;         // window background
    case 8: return QPalette::Text;         // window text
    case 12: return QPalette::Dark;        // application workspace
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;      // button face
    case 18: return QPalette::ButtonText;
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
    }
}

}  // namespace

MDIBackground::MDIBackground() = default;

MDIBackground::~MDIBackground() {
    graphic_ = QImage();
    DetachCanvas();
}

void MDIBackground::changed() {
    // With auto refresh off, a change shows only at the next Refresh or resize.
    if (autoRefresh_) PaintBackground();
}

void MDIBackground::setAutoRefresh(bool on) {
    autoRefresh_ = on;
    if (on) PaintBackground();
}

void MDIBackground::setBackStyle(std::int32_t style) {
    backStyle_ = style;
    changed();
}

void MDIBackground::setClient(QMainWindow* window) {
    // Detaching works on the old client_, so it must come before the new window is stored. A null
    // window simply leaves the object detached.
    DetachCanvas();
    client_ = window;
    AttachCanvas();
}

std::uint32_t MDIBackground::Color(int index) const {
    return (index == 0 || index == 1) ? colours_[index] : 0;
}

void MDIBackground::setColor(int index, std::uint32_t colour) {
    if (index != 0 && index != 1) return;
    colours_[index] = colour;
    changed();
}

void MDIBackground::setGraphic(const QImage& picture) {
    graphic_ = picture;
    changed();
}

void MDIBackground::setGraphicPosition(std::int32_t position) {
    graphicPosition_ = position;
    changed();
}

QMdiArea* MDIBackground::area() const {
    // Null without a client, or when its central widget is not a QMdiArea; callers check for both.
    return client_ ? qobject_cast<QMdiArea*>(client_->centralWidget()) : nullptr;
}

void MDIBackground::AttachCanvas() {
    if (!client_) return;
    // Set before SizeCanvas runs, which does nothing while this is false.
    attached_ = true;
    client_->installEventFilter(this);
    if (QMdiArea* a = area()) a->installEventFilter(this);
    SizeCanvas();
}

void MDIBackground::DetachCanvas() {
    if (!client_) return;
    if (attached_) {
        client_->removeEventFilter(this);
        if (QMdiArea* a = area()) {
            a->removeEventFilter(this);
            a->setBackground(QApplication::palette().brush(QPalette::Dark));
        }
    }
    attached_ = false;
    canvas_ = QImage();
    client_ = nullptr;
}

// The canvas also covers the strips that scroll bars would take.
void MDIBackground::SizeCanvas() {
    if (!attached_ || !area()) return;
    const QSize inner = area()->size();
    const int bar = area()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area());
    // A new QImage starts with undefined pixels, so the paint that follows must cover all of it.
    // An area of 800 x 600 with a 16-pixel bar gives a canvas of 816 x 616.
    canvas_ = QImage(inner + QSize(bar, bar), QImage::Format_RGB32);
    PaintBackground();
}

void MDIBackground::PaintBackground() {
    if (!attached_ || canvas_.isNull()) return;
    ++paintCount_;
    if (backStyle_ == 0)
        canvas_.fill(toQColor(ResolveSystemColor(colours_[0])));
    else
        PaintGradient();
    if (!graphic_.isNull()) drawGraphic();
    if (QMdiArea* a = area()) a->setBackground(QBrush(canvas_));
}

void MDIBackground::drawGraphic() {
    QPainter p(&canvas_);
    const int w = graphic_.width(), h = graphic_.height();
    const int cw = canvas_.width(), ch = canvas_.height();
    switch (graphicPosition_) {
    case Centred:
        // A picture larger than the canvas gets a negative offset and is cropped on both sides:
        // width 1000 on 800 starts at -100.
        p.drawImage((cw - w) / 2, (ch - h) / 2, graphic_);
        break;
    case Tiled:
        if (w <= 0 || h <= 0) break;  // a picture without size has nothing to tile
        // The <= adds the partly visible last tile: a canvas 816 wide with a picture 300 wide
        // draws columns at 0, 300 and 600.
        for (int i = 0; i <= cw / w; ++i)
            for (int j = 0; j <= ch / h; ++j) p.drawImage(i * w, j * h, graphic_);
        break;
    case Stretched:
        p.drawImage(QRect(0, 0, cw, ch), graphic_);
        break;
    default:
        break;
    }
}

void MDIBackground::PaintGradient() {
    const std::vector<std::uint32_t> bands = GradientColors(64, colours_[0], colours_[1]);
    QPainter p(&canvas_);
    // Kept fractional so that the bands reach the bottom edge: 616 rows give 9.625 each, where
    // whole rows of 9 would cover only 576.
    const double bandHeight = canvas_.height() / 64.0;
    for (int i = 0; i < 64; ++i) {
        const QRectF band(0, i * bandHeight, canvas_.width(), bandHeight);
        p.fillRect(band, toQColor(bands[static_cast<size_t>(i)]));
    }
}

std::vector<std::uint32_t> MDIBackground::GradientColors(int n, std::uint32_t c0, std::uint32_t c1) {
    const std::uint32_t a = ResolveSystemColor(c0), b = ResolveSystemColor(c1);
    auto channel = [](std::uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
    std::vector<std::uint32_t> colours;
    if (n <= 0) return colours;
    int step[3], value[3];
    for (int k = 0; k < 3; ++k) {
        // From 200 down to 0 in 64 colours the step is 3 and the last colour is 11. Dropping the
        // fraction also keeps each channel between its two ends, so none spills into its
        // neighbour's byte.
        step[k] = (channel(a, 8 * k) - channel(b, 8 * k)) / n;  // truncates towards zero
        value[k] = channel(a, 8 * k);
    }
    for (int i = 0; i < n; ++i) {
        colours.push_back(std::uint32_t(value[0]) | (std::uint32_t(value[1]) << 8) |
                          (std::uint32_t(value[2]) << 16));
        for (int k = 0; k < 3; ++k) value[k] -= step[k];
    }
    return colours;
}

std::uint32_t MDIBackground::ResolveSystemColor(std::uint32_t colour) {
    if (!(colour & 0x80000000u)) return colour;
    return fromQColor(QApplication::palette().color(roleOfSystemColor(colour & 0x7FFFFFFFu)));
}

bool MDIBackground::eventFilter(QObject* watched, QEvent* e) {
    const bool resized = e->type() == QEvent::Resize && watched == area();
    const bool restored = e->type() == QEvent::WindowStateChange && watched == client_;
    // A minimised window keeps its old canvas; the state change on restoring it composes a new
    // one.
    if ((resized || restored) && client_ && !client_->isMinimized()) SizeCanvas();
    return QObject::eventFilter(watched, e);
}
