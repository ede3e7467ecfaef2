#include "charting/FontFaces.h"

#include "core/Numbers.h"

#include <QHash>

namespace charting {

QString ResolveFontFace(const QString& face) {
    static const QHash<QString, QString> standIns = {
        {"arial", "Liberation Sans"},
        {"times new roman", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
    };
    return standIns.value(face.trimmed().toLower(), face);
}

int FontPixelHeight(double points) {
    const auto px = app::RoundHalfEven(points * 96.0 / 72.0);
    return px < 1 ? 1 : static_cast<int>(px);
}

}  // namespace charting
