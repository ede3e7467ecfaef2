#pragma once

#include <QColor>
#include <vector>

namespace charting { class Canvas; }

namespace statistics {

// The histogram picture of the statistics view, drawn on a canvas in pixels:
// the frame (plotting area, the two axes, the bin labels and the largest count)
// and one bar per bin, odd bins darker.
struct HistogramLooks {
    QColor scaleBack = QColor(239, 239, 239);  // the plotting area
    QColor line = Qt::black;                   // axes and labels
};

void DrawHistogramFrame(charting::Canvas& canvas, const std::vector<int>& bins, int top, const HistogramLooks& looks);
void DrawHistogramBars(charting::Canvas& canvas, const std::vector<int>& bins, int top);

// Every s-th bin is labelled; 0 labels every bin.
int LabelStep(int top, double plotWidth, double labelWidth);

}  // namespace statistics
