#pragma once

#include <QDialog>
#include <QImage>

class QLabel;

namespace app {

class FormRegistry;
class Prompts;

// Paints the top panel of a message window (picture and message) in the
// window-background colour on current systems.
void PaintMessagePanel(QWidget* panel);

// The look the program's own message boxes share: a picture and a word-wrapped
// message on a panel across the top, buttons on a strip below; the platform's
// critical-stop sound (through the prompts it is handed) each time the box
// becomes active. It registers itself in the registry it is handed. Enter
// presses the focused button; Esc does nothing.
class MessageBoxWindow : public QDialog {
    Q_OBJECT
public:
    // The message; text beyond the label's height is cut off.
    void setMessage(const QString& text);
    QString message() const;

protected:
    // width and height of the window in twips, the picture's box in twips.
    MessageBoxWindow(const QString& name, int width, int height, const QImage& picture,
                     QRect pictureTwips, FormRegistry& forms, Prompts& prompts, QWidget* parent);
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    QWidget* picTop = nullptr;
    QLabel* imgMsg = nullptr;
    QLabel* lblMsg = nullptr;

private:
    Prompts& prompts_;
};

}  // namespace app
