#pragma once

#include "charting/ChartDrawing.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <span>

namespace charting {

class Canvas;
struct ChartFrame;

struct ProbabilityChartStyle : DiagnosticChartLook {
    bool axisTitles = false;  // "Probability" (rotated) and "Diagnostic Probabilities"
    bool caption = false;     // "Keratoconus Match Probabilities"
};

// The frame of the class-probability bar chart: 0 to 100 % levels, the axis,
// a class name under each bar's place, titles and caption. classNames holds
// one name per bar (five: "Normal", "Suspect", "Mild", "Moderate", "Severe").
// Only the margins and size of frame are used.
void DrawProbabilityChartFrame(Canvas& picture, const ChartFrame& frame,
                               const ProbabilityChartStyle& style,
                               std::span<const QString> classNames);

// One bar per class in its colour with its percentage above it; a negative
// percentage draws no bar and "N.S.". Outlines take the fore colour the frame
// left on the picture.
void DrawProbabilityBars(Canvas& picture, const ChartFrame& frame,
                         std::span<const std::int16_t> percentages,
                         std::span<const QColor> classColours);

// The "Keratoconus Match Index" scale: a bar shaded green (KMI 2, left) to red
// (KMI -1, right), class ticks with names (four: "Normal", "Mild",
// "Moderate", "Severe"), ticks for 1 and 0, "KMI" and the empty value box.
void DrawMatchIndexScale(Canvas& picture, const ChartFrame& frame, const QColor& fillColour,
                         const QColor& foreColour, int lineWidth,
                         std::span<const QString> classNames, bool caption);

// Puts the pointer under the KMI on the scale and writes the KMI, with three
// decimals, in the value box. A KMI outside -1..2 is clamped, in place.
void DrawMatchIndexPointer(Canvas& picture, const ChartFrame& frame, const QColor& foreColour,
                           double& kmi);

// The pointer picture: 30 x 56, a blue arrowhead pointing up with its tip at
// the top centre, on white.
QImage MatchIndexPointerPicture();

}  // namespace charting
