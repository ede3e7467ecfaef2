#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <vector>

class QMainWindow;
class QMdiArea;

// Paints the client area of a multiple-document main window: a plain colour or a
// 64-band vertical gradient, with an optional picture centred, tiled or
// stretched over it. The image is composed off screen and handed to the window
// area in one step; it is composed again on every resize that is not a
// minimise. Colours are 24-bit values with red in the low byte; a value with
// the high bit set names a system colour.
class MDIBackground : public QObject {
    Q_OBJECT
public:
    static constexpr std::uint32_t AppWorkspaceColor = 0x8000000C;
    enum Position { None = 0, Centred = 1, Tiled = 2, Stretched = 3 };

    MDIBackground();
    ~MDIBackground() override;

    bool AutoRefresh() const { return autoRefresh_; }
    void setAutoRefresh(bool on);
    std::int32_t BackStyle() const { return backStyle_; }
    void setBackStyle(std::int32_t style);
    QMainWindow* Client() const { return client_; }
    void setClient(QMainWindow* window);
    std::uint32_t Color(int index) const;
    void setColor(int index, std::uint32_t colour);
    const QImage& Graphic() const { return graphic_; }
    void setGraphic(const QImage& picture);
    std::int32_t GraphicPosition() const { return graphicPosition_; }
    void setGraphicPosition(std::int32_t position);
    void Refresh() { PaintBackground(); }

    // The composed image and how often it has been composed, for those who
    // look at the window from outside.
    const QImage& canvas() const { return canvas_; }
    int paintCount() const { return paintCount_; }

    // n colours from c0 towards c1: each channel steps by (c0 - c1) / n, the
    // fraction dropped, so the last one may stop short of c1.
    static std::vector<std::uint32_t> GradientColors(int n, std::uint32_t c0, std::uint32_t c1);
    static std::uint32_t ResolveSystemColor(std::uint32_t colour);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void AttachCanvas();
    void DetachCanvas();
    void SizeCanvas();
    void PaintBackground();
    void PaintGradient();
    void drawGraphic();
    void changed();
    QMdiArea* area() const;

    QPointer<QMainWindow> client_;
    QImage canvas_;
    bool attached_ = false;
    QImage graphic_;
    std::uint32_t colours_[2] = {AppWorkspaceColor, AppWorkspaceColor};
    std::int32_t backStyle_ = 0;
    std::int32_t graphicPosition_ = 0;
    bool autoRefresh_ = false;
    int paintCount_ = 0;
};
