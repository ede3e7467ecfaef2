#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;
class TitleBar;

// The controls the review window's panels are built from, placed in twips of
// their parent, each with the name it goes by.
namespace review::panels {

// The five quantities of the value panels, as their banners read.
extern const char* const QuantityNames[5];

// A white framed box for a value, bold "Arial" 12, its text centred.
QLabel* valueBox(QWidget* parent, const QString& name, int left, int top, int width, int height);
QLabel* caption(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                int height, bool bold = false);
QFont panelFont();
// A folding panel with its caption; panels open folded.
TitleBar* panelBar(QWidget* parent, const QString& name, const QString& text);
// The name of item i of a control array: "name(i)".
QString indexed(const char* name, int i);

}  // namespace review::panels
