#pragma once

#include "charting/Canvas.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace charting_tests {

// One drawing on a white image, with every text the canvas printed.
struct Rendered {
    QImage image;
    std::vector<charting::PrintedText> texts;

    QColor at(int x, int y) const { return image.pixelColor(x, y); }
    // The printed texts equal to text, in order.
    std::vector<charting::PrintedText> find(const QString& text) const;
    std::optional<charting::PrintedText> first(const QString& text) const;
    // Count of pixels of that colour in a column or row segment (ends included).
    int countInColumn(int x, int y0, int y1, const QColor& colour) const;
    int countInRow(int y, int x0, int x1, const QColor& colour) const;
    // Saves the picture under the test output folder.
    void save(const QString& fileName) const;
};

Rendered render(int width, int height, const std::function<void(charting::Canvas&)>& draw);

}  // namespace charting_tests
