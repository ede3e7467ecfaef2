#pragma once

#include "charting/Canvas.h"

#include <QString>

namespace charting {

// Puts the canvas's font back as it was when it leaves scope, for a routine
// that measures or draws in a font of its own in the middle of another's.
class KeptFont {
public:
    explicit KeptFont(Canvas& canvas)
        : canvas_(canvas), face_(canvas.fontName()), points_(canvas.fontSize()), bold_(canvas.fontBold()) {}
    ~KeptFont() {
        canvas_.setFontName(face_);
        canvas_.setFontSize(points_);
        canvas_.setFontBold(bold_);
    }
    KeptFont(const KeptFont&) = delete;
    KeptFont& operator=(const KeptFont&) = delete;

private:
    Canvas& canvas_;
    const QString face_;
    const double points_;
    const bool bold_;
};

}  // namespace charting
