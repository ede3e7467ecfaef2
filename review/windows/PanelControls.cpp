/*
 * Makes the labels, captions and folding bars that the review panels share, so that they look
 * alike. Each builder creates a named control on the given parent and returns it; the label
 * builders also place it, while a bar is left for its caller to place.
 */
#include "review/windows/PanelControls.h"

#include "review/windows/TitleBar.h"
#include "widgets/WindowLayout.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace review::panels {

using app::makeControl;
using app::place;

const char* const QuantityNames[5] = {"IOPcc", "IOPg", "CH", "CRF", "CCT"};

QLabel* valueBox(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* label = makeControl<QLabel>(parent, name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    // A label paints no background of its own, so without the fill the white set in the palette
    // would not show.
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::white);
    label->setPalette(pal);
    QFont f(QStringLiteral("Arial"), 12);
    f.setBold(true);
    label->setFont(f);
    place(label, left, top, width, height);
    return label;
}

QLabel* caption(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                int height, bool bold) {
    auto* label = makeControl<QLabel>(parent, name, text);
    if (bold) {
        // Only the weight changes; family and size stay those the label already has.
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    place(label, left, top, width, height);
    return label;
}

QFont panelFont() { return QFont(QStringLiteral("Segoe UI"), 9.75); }

TitleBar* panelBar(QWidget* parent, const QString& name, const QString& text) {
    auto* bar = makeControl<TitleBar>(parent, name);
    bar->setFont(panelFont());
    bar->setCaption(text);
    bar->setButtonSize(450);
    bar->setButtonAlign(0);
    bar->setExpandReversed(true);
    bar->setExpanded(false);  // the panels open collapsed
    return bar;
}

// For example, "opEye" and 2 give "opEye(2)".
QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

}  // namespace review::panels
