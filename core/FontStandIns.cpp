#include "core/FontStandIns.h"

#include <QFont>
#include <QGuiApplication>

#include <iterator>

namespace app {

namespace {

struct StandIn {
    const char* face;
    const char* installed;
};

// No installed full-width face fits the captions laid out in "Segoe UI" 9:
// beside the indicator of its 184-pixel check box, "Don't show this message
// again" has 164 pixels and needs 166 in Liberation Sans, 188 in DejaVu Sans.
// Liberation Sans Narrow fits it and every other caption of the windows.
constexpr StandIn StandIns[] = {
    {"Segoe UI", "Liberation Sans Narrow"},
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

}  // namespace

QString StandInFace(const QString& face) {
    const QString wanted = face.trimmed();
    for (const StandIn& s : StandIns)
        if (wanted.compare(QLatin1String(s.face), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.installed);
    return face;
}

QFont DesignFont() { return QFont(QStringLiteral("Segoe UI"), 9); }

void InstallFontStandIns() {
    // Where a stand-in is missing, the regular Liberation Sans is the next best.
    for (const StandIn& s : StandIns)
        QFont::insertSubstitutions(QString::fromLatin1(s.face),
                                   {QString::fromLatin1(s.installed), QStringLiteral("Liberation Sans")});
    QGuiApplication::setFont(DesignFont());
}

}  // namespace app
