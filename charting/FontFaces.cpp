#include "charting/FontFaces.h"

#include "core/FontStandIns.h"
#include "core/Numbers.h"

namespace charting {

QString ResolveFontFace(const QString& face) { return app::StandInFace(face); }

int FontPixelHeight(double points) {
    const auto px = app::RoundHalfEven(points * 96.0 / 72.0);
    return px < 1 ? 1 : static_cast<int>(px);
}

}  // namespace charting
