// The person-like click of the window tests: it presses a control only where a
// person could, on the widget shown at that point, and refuses the rest with
// the reason, failing the test without pressing anything.
#include "tests/support/PersonClick.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Counts the mouse presses that reach any widget, and which widget took the last.
class PressCounter : public QObject {
public:
    // The filter is set on the application object, so it sees each event before the widget it is
    // meant for. The destructor takes it off again, which keeps the count to the life of the
    // counter.
    PressCounter() { qApp->installEventFilter(this); }
    ~PressCounter() override { qApp->removeEventFilter(this); }
    int presses = 0;
    QString pressed;

protected:
    // The isWidgetType() test leaves out the press that is delivered to the native window object
    // first, which would otherwise count one click twice. Returning false lets the event go on to
    // its target, so the button still raises clicked() while it is being counted.
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && target->isWidgetType()) {
            ++presses;
            pressed = target->objectName();
        }
        return false;
    }
};

// The parent owns the button. A child made after its parent is already shown stays hidden until
// show() is called on it.
QPushButton* button(QWidget* parent, const char* name, QRect geometry) {
    auto* b = new QPushButton(QString::fromLatin1(name), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

// A window of 300 x 200 holding the control "cmdGo" at 20,20 (80 x 30).
struct Window {
    Window() {
        window.setObjectName("frmTest");
        window.resize(300, 200);
        go = button(&window, "cmdGo", {20, 20, 80, 30});
    }
    QWidget window;
    QPushButton* go = nullptr;
};

}  // namespace

TEST(PersonClick, PressesOnlyWhatAPersonCouldAndTellsWhyNot) {
    struct Case {
        const char* what;
        // Runs once the window is already showing, so widgets it adds need a show() of their own.
        std::function<QWidget*(Window&)> arrange;  // gives the control to press
        QPoint at;                                 // on the control; (-1, -1) its centre
        QString refusal;                           // empty: pressed
        const char* pressedName = "cmdGo";         // the widget the press reaches
    };
    // A point that lies off every control, so it cannot be mistaken for a real one. For the 80 x
    // 30 button the centre comes out as 39,14, since its pixels run from 0 to 79 and 0 to 29.
    const QPoint centre(-1, -1);
    // In the case "outside its window" the button spans x 250 to 329 in a window 300 wide. Its
    // centre, at x 289, is still inside, so the refusal comes from the part that sticks out.
    const Case cases[] = {
        {"hidden", [](Window& w) { w.go->hide(); return w.go; }, centre, "it is not shown"},
        {"scrolled out of its pages",
         [](Window& w) {
             auto* pages = new QScrollArea(&w.window);
             pages->setGeometry(0, 0, 300, 200);
             auto* inner = new QWidget;
             inner->resize(280, 1000);
             w.go->setParent(inner);
             w.go->move(20, 900);
             // setParent() hides a widget, so without this the case would be refused as not shown.
             // The button then counts as shown but lies at y 900, far below the 200 pixels the
             // scroll area can display.
             w.go->show();
             pages->setWidget(inner);
             pages->show();
             return w.go;
         },
         centre, "no part of it shows"},
        {"outside its window", [](Window& w) { w.go->move(250, 20); return w.go; }, centre,
         "it lies at 250,20 80x30, outside its window QWidget \"frmTest\" (0,0 300x200)"},
        {"a point off it", [](Window& w) { return w.go; }, QPoint(90, 10), "the point 90,10 is not on it"},
        {"covered",
         [](Window& w) {
             // The frame is made after the button and so is stacked above it. It spans 50 to 149
             // across, and the button's centre is at 59,34 in the window, under the frame.
             auto* cover = new QFrame(&w.window);
             cover->setObjectName("fraCover");
             cover->setGeometry(50, 0, 100, 100);
             cover->show();
             return w.go;
         },
         centre, "QFrame \"fraCover\" covers it at 39,14"},
        {"under a modal dialog",
         [](Window& w) {
             auto* dialog = new QDialog(&w.window);
             dialog->setObjectName("dlgModal");
             dialog->setModal(true);
             // show() returns at once, unlike exec(), so the test goes on while the dialog blocks
             // the window.
             dialog->show();
             return w.go;
         },
         centre, "its window is blocked by the modal QDialog \"dlgModal\""},
        {"shown", [](Window& w) { return w.go; }, centre, ""},
        {"a part of it shown there",
         [](Window& w) {
             w.go->resize(120, 60);
             // The point 80,40 falls inside this child, which starts at 70,30. The press is
             // allowed but goes to "cmdPart", so "cmdGo" counts no click.
             button(w.go, "cmdPart", {70, 30, 50, 30})->show();
             return w.go;
         },
         QPoint(80, 40), "", "cmdPart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        int clicks = 0;
        QObject::connect(w.go, &QPushButton::clicked, [&] { ++clicks; });
        w.window.show();
        QWidget* control = c.arrange(w);
        QApplication::processEvents();
        // Worked out after arrange, which may have resized the control.
        const QPoint at = c.at == centre ? control->rect().center() : c.at;
        EXPECT_EQ(testing_support::outOfReach(control, at), c.refusal);
        PressCounter counter;
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(testing_support::clickAsPerson(control, at));
            EXPECT_EQ(counter.presses, 1);
            EXPECT_EQ(counter.pressed, c.pressedName);
            EXPECT_EQ(clicks, c.pressedName == QLatin1String("cmdGo") ? 1 : 0);
        } else {
            bool pressed = true;
            // The macro takes in the failure that clickAsPerson reports and passes only if there
            // is exactly one, holding this text. `pressed` starts as true so that the check below
            // proves the call returned false.
            EXPECT_NONFATAL_FAILURE(pressed = testing_support::clickAsPerson(control, at),
                                    "a person cannot press QPushButton \"cmdGo\": " + c.refusal.toStdString());
            EXPECT_FALSE(pressed);
            EXPECT_EQ(counter.presses, 0) << "nothing is pressed";
            EXPECT_EQ(clicks, 0);
        }
    }
}
