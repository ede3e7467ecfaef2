#pragma once

#include <QPointF>
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

namespace testing_support {

// One run of text a widget's painter drew: its characters and the start of its
// baseline in the widget's pixels.
struct PaintedText {
    QString text;
    QPointF origin;
};

// Every run of text the widget and its children paint, in the order drawn, as
// the painter hands it on for the screen: a text the widget shortens to fit
// arrives shortened. The widget paints at the screen's resolution, so its
// texts take the room they take on the screen.
std::vector<PaintedText> TextsPainted(QWidget* widget);

// The runs that start inside an area, joined from left to right as a person
// reads them, without the marks that draw nothing (a right-to-left run is
// painted apart from the left-to-right text around it).
QString TextSeenIn(const std::vector<PaintedText>& runs, const QRect& area);

}  // namespace testing_support
