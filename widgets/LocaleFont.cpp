#include "widgets/LocaleFont.h"

#include "core/LocaleFontTable.h"
#include "core/LocaleFormats.h"

#include <QFont>
#include <QWidget>

namespace app {

namespace {

bool applyChoice(QFont& font, const LocaleFontChoice& choice) {
    if (choice.face.isEmpty()) return false;
    font.setFamilies({choice.face});
    font.setPointSize(choice.pointSize);
    return true;
}

}  // namespace

void SetLocaleFont(QFont& font) {
    applyChoice(font, LocaleFontFor(GetUserDefaultLCID()));
}

void ApplyLocaleFont(QWidget* window) {
    if (!window) return;
    const LocaleFontChoice choice = LocaleFontFor(GetUserDefaultLCID());
    // Setting a font marks it as the widget's own, which would stop it from
    // following its parent later: where nothing changes, nothing is set.
    if (choice.face.isEmpty()) return;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        QFont font = w->font();
        applyChoice(font, choice);
        w->setFont(font);
    }
}

}  // namespace app
