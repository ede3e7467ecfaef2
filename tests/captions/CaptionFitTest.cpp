#include "tests/captions/CaptionFit.h"

#include "core/FontStandIns.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString Long = QStringLiteral("Don't show this message again");

}  // namespace

// The measure finds a caption cut by its control, of every kind of control, and
// lets the same caption pass in a control wide enough for it.
TEST(CaptionFit, FindsEachKindOfControlTooNarrowForItsCaption) {
    // Each maker gives its control the window as parent, so the control is deleted with the window
    // at the end of its turn in the loop.
    const struct {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
    } controls[] = {
        {"label", [](QWidget* p) { return new QLabel(Long, p); }},
        {"button", [](QWidget* p) { return new QPushButton(Long, p); }},
        {"check box", [](QWidget* p) { return new QCheckBox(Long, p); }},
        {"radio button", [](QWidget* p) { return new QRadioButton(Long, p); }},
        {"group box", [](QWidget* p) { return new QGroupBox(Long, p); }},
        {"tab bar",
         [](QWidget* p) {
             auto* bar = new QTabBar(p);
             // Without scroll buttons the bar cannot keep its tabs at full width and scroll to
             // them, so both tabs have to share the 120 pixels.
             bar->setUsesScrollButtons(false);
             bar->addTab("General");
             bar->addTab(Long);
             return bar;
         }},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.kind);
        QWidget window;
        QWidget* control = c.make(&window);
        control->setObjectName("ctlCaption");
        control->setGeometry(10, 10, 120, 40);
        window.resize(600, 100);
        window.show();
        const QList<captions::Overflow> cut = captions::overflowingCaptions(&window);
        // Exactly one: the short "General" tab must not be reported beside the long one. The check
        // is fatal because cut[0] is read next.
        ASSERT_EQ(cut.size(), 1);
        EXPECT_EQ(cut[0].control, "ctlCaption");
        EXPECT_GT(cut[0].needed, cut[0].available);

        control->setGeometry(10, 10, 560, 40);
        EXPECT_TRUE(captions::overflowingCaptions(&window).isEmpty())
            << captions::describe(captions::overflowingCaptions(&window)).join("\n").toStdString();
    }
}

TEST(CaptionFit, WrappingLabelsMustFitTheirHeightAndEmptyCaptionsAreSkipped) {
    QWidget window;
    auto* wrapped = new QLabel(Long + " " + Long, &window);
    wrapped->setObjectName("lblMsg");
    wrapped->setWordWrap(true);
    wrapped->setGeometry(10, 10, 120, 20);
    // The empty label and button are far too small for text, so a measure that did not skip empty
    // captions would report more than the one overflow expected below.
    auto* empty = new QLabel(&window);
    empty->setGeometry(10, 40, 5, 5);
    auto* blank = new QPushButton(&window);
    blank->setGeometry(10, 50, 5, 5);
    window.resize(300, 300);
    window.show();
    const QList<captions::Overflow> cut = captions::overflowingCaptions(&window);
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut[0].control, "lblMsg");

    // Only the height grows, from 20 to 200; the width stays 120, so the text wraps into the same
    // lines as before.
    wrapped->setGeometry(10, 10, 120, 200);
    EXPECT_TRUE(captions::overflowingCaptions(&window).isEmpty());
}

// The faces the windows, charts and reports were designed with are drawn with
// installed faces, and a font asking for a designed face gets its stand-in.
TEST(FontStandIns, DesignedFacesResolveToInstalledOnes) {
    const struct { const char* face; const char* installed; } faces[] = {
        {"Segoe UI", "Liberation Sans Narrow"}, {"segoe ui", "Liberation Sans Narrow"},
        {"Arial", "Liberation Sans"},           {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    };
    for (const auto& f : faces) {
        EXPECT_EQ(app::StandInFace(f.face), f.installed) << f.face;
        EXPECT_EQ(QFontInfo(QFont(f.face, 9)).family(), f.installed) << f.face;
    }
    EXPECT_EQ(app::StandInFace("Symbol"), "Symbol");
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "Liberation Sans Narrow");
    EXPECT_EQ(QApplication::font().pointSize(), 9);
}
