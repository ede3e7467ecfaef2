#pragma once

#include <QString>

class QFont;

namespace app {

// The installed face that stands in for a face the windows, charts and reports
// were designed with, chosen so that texts measure as they were laid out:
// "Arial" is drawn with the metric-compatible "Liberation Sans" (likewise
// "Times New Roman" and "Courier New"), the window face "Segoe UI" with the
// narrower Liberation face that fits the captions into their controls. Names
// compare without regard to case; any other face is returned unchanged.
QString StandInFace(const QString& face);

// The face and size the windows were designed in: "Segoe UI" 9 points.
QFont DesignFont();

// Registers every stand-in with the font substitution, so a font that asks for
// a designed face gets its stand-in wherever it is made, and makes the design
// font the application's font. Called once at start (the program and the test
// programs), after the application object exists.
void InstallFontStandIns();

}  // namespace app
