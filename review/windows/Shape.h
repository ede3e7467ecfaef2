#pragma once

#include <QLine>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>

// An outline filling the control: rectangle, square, oval, circle, rounded
// rectangle or rounded square (kinds 0..5), or a triangle of three lines
// (kind 6) with its apex at the top centre. Colours are stored values (red in
// the low byte); a value with the top bit set names a system colour. The
// control lets the mouse through to the picture beneath it.
class Shape : public QWidget {
    Q_OBJECT
public:
    enum Kind { Rectangle = 0, Square, Oval, Circle, RoundedRectangle, RoundedSquare, Triangle };

    explicit Shape(QWidget* parent = nullptr);

    int shape() const { return shape_; }
    void setShape(int kind);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);
    std::int32_t BorderColor() const { return borderColor_; }
    void setBorderColor(std::int32_t colour);
    std::int32_t BackColor() const { return backColor_; }
    void setBackColor(std::int32_t colour);
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int style);

    // The laid-out outline in pixels of the control: the shape's box for
    // kinds 0..5, the three lines (base, left, right) for the triangle.
    QRect outlineRect() const { return outline_; }
    QLine triangleLine(int i) const { return lines_[static_cast<size_t>(i)]; }
    // How often the outline was laid out (a setter with the same value does not).
    int layoutCount() const { return layouts_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    template <typename T>
    void setProperty(T& member, T value);
    void layoutOutline();
    QColor colourOf(std::int32_t value) const;

    int shape_ = Rectangle;
    int borderWidth_ = 1;
    std::int32_t borderColor_;
    std::int32_t backColor_;
    int backStyle_ = 0;
    bool shown_ = false;
    int layouts_ = 0;
    QRect outline_;
    std::array<QLine, 3> lines_{};
};
