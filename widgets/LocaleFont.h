#pragma once

class QFont;
class QWidget;

namespace app {

// Gives a font the face and size that the user's language asks for (see
// LocaleFontFor); for other languages the font stays as it is. The character
// set of the table has no counterpart in Qt, whose fonts cover every script.
void SetLocaleFont(QFont& font);

// Applies the locale font to the window and to every widget inside it, however
// deeply nested (frames, tabs, group boxes). Called by each window when it loads.
void ApplyLocaleFont(QWidget* window);

}  // namespace app
