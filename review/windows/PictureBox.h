#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace charting { class Canvas; }

// A picture box with persistent drawing: routines draw into its image through
// a Canvas (in pixels), and painting only shows the image. A resize keeps
// nothing of the old drawing; the owner draws again.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    const QImage& image() const { return image_; }
    // Draws on the picture, then shows it.
    void draw(const std::function<void(charting::Canvas&)>& routine);
    // Paints the whole picture in its background colour.
    void clear();
    void setBackground(const QColor& colour) { background_ = colour; }
    // A scale of its own (the routines draw in these units); 0: pixels.
    void setScale(double width, double height) {
        scaleWidth_ = width;
        scaleHeight_ = height;
    }

signals:
    void mouseMoved(int x, int y);
    void mousePressed(int x, int y, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void fitImage();

    QImage image_;
    QColor background_ = Qt::white;
    double scaleWidth_ = 0, scaleHeight_ = 0;
};
