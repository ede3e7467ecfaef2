/*
 * Keeps a drawing in an image the size of the widget and copies it to the screen on each paint, so
 * uncovering the widget needs no new drawing. Pointer moves and presses go out as signals in whole
 * widget pixels.
 */
#include "review/windows/PictureBox.h"

#include "charting/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    // Moves are reported with no button held as well.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(background_);
}

void PictureBox::draw(const std::function<void(charting::Canvas&)>& routine) {
    // The image is not wiped here unless the size changed, so a routine draws over what is there.
    fitImage();
    if (scaleWidth_ > 0 && scaleHeight_ > 0) {
        charting::Canvas canvas(&image_, scaleWidth_, scaleHeight_);
        routine(canvas);
    } else {
        charting::Canvas canvas(&image_);
        routine(canvas);
    }
    update();
}

void PictureBox::clear() {
    fitImage();
    image_.fill(background_);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent*) { fitImage(); }

// A hidden picture gets its size without a resize event, so drawing fits it too.
void PictureBox::fitImage() {
    // An image of no size could not be drawn on, so the old one stays.
    if (image_.size() == size() || width() < 1 || height() < 1) return;
    image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(background_);
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMoved(qRound(e->position().x()), qRound(e->position().y()));
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    emit mousePressed(qRound(e->position().x()), qRound(e->position().y()), e->button());
}
