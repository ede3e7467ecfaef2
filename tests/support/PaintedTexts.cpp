/*
 * Renders a widget onto a paint device that draws nothing and notes the text runs instead.
 * TextsPainted sets up a TextSurface, whose TextRecorder engine receives the painter's calls, and
 * returns the runs; TextSeenIn then works on those runs alone, without the widget.
 */
#include "tests/support/PaintedTexts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace testing_support {

namespace {

// A paint engine that draws nothing and notes every run of text.
class TextRecorder : public QPaintEngine {
public:
    // Claims every feature, so that QPainter has no reason to emulate one by turning a call into
    // others.
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override {
        // The state carries a valid transform only when it is flagged as changed, so the last one
        // is kept for the texts that follow.
        if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // The point comes in the painter's own coordinates. Under a translation by 10,20 a
        // baseline at 5,12 is noted at 15,32.
        texts.push_back({item.text(), transform_.map(p)});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}

    std::vector<PaintedText> texts;

private:
    QTransform transform_;
};

// A surface of the widget's size and resolution that keeps only texts.
class TextSurface : public QPaintDevice {
public:
    explicit TextSurface(const QWidget& widget) : widget_(widget) {}
    QPaintEngine* paintEngine() const override { return &recorder; }
    // Mutable because paintEngine is const yet must hand out an engine that can be written to.
    mutable TextRecorder recorder;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return widget_.width();
        case PdmHeight: return widget_.height();
        case PdmWidthMM: return widget_.widthMM();
        case PdmHeightMM: return widget_.heightMM();
        // A depth of 32 bits has more colours than an int can count.
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDepth: return 32;
        case PdmDpiX: return widget_.logicalDpiX();
        case PdmDpiY: return widget_.logicalDpiY();
        case PdmPhysicalDpiX: return widget_.physicalDpiX();
        case PdmPhysicalDpiY: return widget_.physicalDpiY();
        // One device pixel per widget pixel, so that origins can be compared with the widget's
        // rectangles. The scaled ratio below must say the same.
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    // Only a reference: the widget must outlive the surface.
    const QWidget& widget_;
};

}  // namespace

std::vector<PaintedText> TextsPainted(QWidget* widget) {
    TextSurface surface(*widget);
    widget->render(&surface, QPoint(), QRegion(), QWidget::DrawChildren);
    return std::move(surface.recorder.texts);
}

QString TextSeenIn(const std::vector<PaintedText>& runs, const QRect& area) {
    std::vector<PaintedText> inside;
    // Only the start of a run counts, rounded to a whole pixel: a run that begins left of the area
    // and reaches into it is left out.
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(inside),
                 [&](const PaintedText& run) { return area.contains(run.origin.toPoint()); });
    // Height plays no part, so an area over several lines would mix them; runs that start at the
    // same x keep the order they were painted in.
    std::stable_sort(inside.begin(), inside.end(),
                     [](const PaintedText& a, const PaintedText& b) { return a.origin.x() < b.origin.x(); });
    QString seen;
    for (const PaintedText& run : inside)
        for (QChar c : run.text)
            if (c.category() != QChar::Other_Format) seen += c;
    return seen;
}

}  // namespace testing_support
