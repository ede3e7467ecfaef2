#pragma once

#include <QColor>
#include <QString>

namespace charting {

class Canvas;

// What the diagnostic charts share: their colours, pen and plot-area choice.
struct DiagnosticChartLook {
    QColor gridColour = QColor(192, 192, 192);  // dotted grid lines
    QColor plotColour = Qt::white;              // plot area, when plotArea is set
    bool plotArea = false;                      // fill the plot area and draw the vertical grid
    QColor foreColour = Qt::black;              // axis, ticks, labels, captions
    int lineWidth = 1;
};

// Font scale of a chart laid out for a reference size: min(1, size / reference).
double FontScale(double size, double reference);

// Every chart starts from "Arial", regular weight, at the given size, with
// its fore colour and pen width and solid lines.
void BeginChart(Canvas& picture, double points, const QColor& foreColour, int drawWidth);

// A chart's caption in 8 point bold near the picture's top-left corner.
void PrintChartCaption(Canvas& picture, const QString& caption);

}  // namespace charting
