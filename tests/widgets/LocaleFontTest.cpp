/*
 * Checks how a Windows language identifier decides the font: first the table of character set,
 * face and size and the mapping from a locale to an identifier, then the calls that apply the
 * choice to one font or to a whole window. The latter tests replace the source of the locale
 * settings with a fixed identifier, so the machine's own language has no say.
 */
#include "core/LocaleFontTable.h"
#include "core/LocaleFormats.h"
#include "widgets/LocaleFont.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class LocaleFontTest : public ::testing::Test {
protected:
    // The source is program-wide, and this runs after a failed test too, so no test hands its
    // language to the next.
    void TearDown() override { app::resetLocaleSource(); }
    void useLcid(int lcid) {
        // Captured by value, since the source is called after useLcid has returned.
        app::setLocaleSource([lcid] {
            app::LocaleSettings s;
            s.lcid = lcid;
            return s;
        });
    }
};

// A window in its design font with controls nested in a tab and a frame, and
// a timer, which has no font.
struct DesignedWindow {
    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    // Starts without a parent; addTab below moves it into the tab widget, and the window then owns
    // it with the rest.
    QGroupBox* frame = new QGroupBox("fraPatient");
    QLineEdit* txtName = new QLineEdit(frame);
    QLabel* lblTitle = new QLabel("Title", &window);
    QTimer* tmrIdle = new QTimer(&window);

    DesignedWindow() {
        QFont design("Segoe UI", 9);
        // Controls with no font of their own inherit this one. Only the label gets its own, so the
        // tests cover both kinds.
        window.setFont(design);
        tabs->addTab(frame, "Patient");
        QFont big("Segoe UI", 12);
        lblTitle->setFont(big);
    }
};

}  // namespace

// Character set 1, size 0 and an empty face together mean that the design font stays.
TEST(LocaleFontTable, LanguagesWithTheirFaceAndSize) {
    const struct { int lcid; int charset; int size; bool keepsFace; } cases[] = {
        {1049, 204, 8, false}, {1025, 178, 8, false}, {1041, 128, 9, false}, {2052, 134, 9, false},
        {1042, 129, 9, false}, {1028, 136, 9, false}, {1055, 162, 8, false}, {1033, 1, 0, true},
        {3076, 1, 0, true},  // Chinese (Hong Kong) is not in the table
        {3073, 1, 0, true},  // nor Arabic (Egypt)
    };
    for (const auto& c : cases) {
        const app::LocaleFontChoice f = app::LocaleFontFor(c.lcid);
        EXPECT_EQ(f.charset, c.charset) << c.lcid;
        EXPECT_EQ(f.pointSize, c.size) << c.lcid;
        EXPECT_EQ(f.face.isEmpty(), c.keepsFace) << c.lcid;
    }
    EXPECT_EQ(app::LocaleFontFor(1049).face, "Microsoft Sans Serif");
    EXPECT_EQ(app::LocaleFontFor(2052).face, QString::fromUtf16(u"\u5B8B\u4F53"));
}

// Language and territory must both match: zh_CN gives 2052, but zh_HK falls back to 1033, as ar_EG
// and ru_UA do.
TEST(LocaleFontTable, LocalesMapToTheirLanguageIdentifiers) {
    const struct { const char* locale; int lcid; } cases[] = {
        {"ru_RU", 1049}, {"ja_JP", 1041}, {"zh_CN", 2052}, {"zh_TW", 1028}, {"ar_SA", 1025},
        {"ko_KR", 1042}, {"en_US", 1033}, {"zh_HK", 1033}, {"ar_EG", 1033}, {"ru_UA", 1033},
    };
    for (const auto& c : cases) EXPECT_EQ(app::LcidFromLocale(QLocale(c.locale)), c.lcid) << c.locale;
}

TEST_F(LocaleFontTest, RussianGivesEveryControlTheSansSerifAt8Points) {
    useLcid(1049);
    DesignedWindow w;
    app::ApplyLocaleFont(&w.window);
    for (QWidget* widget : {&w.window, static_cast<QWidget*>(w.txtName), static_cast<QWidget*>(w.lblTitle),
                            static_cast<QWidget*>(w.frame)}) {
        EXPECT_EQ(widget->font().family(), "Microsoft Sans Serif") << widget->metaObject()->className();
        EXPECT_EQ(widget->font().pointSize(), 8) << widget->metaObject()->className();
    }
}

// The label's own 12 points are replaced by the table's size, not scaled from it.
TEST_F(LocaleFontTest, JapaneseTurnsA12PointLabelInto9Points) {
    useLcid(1041);
    DesignedWindow w;
    app::ApplyLocaleFont(&w.window);
    EXPECT_EQ(w.lblTitle->font().pointSize(), 9);
    EXPECT_EQ(w.lblTitle->font().family(),
              QString::fromUtf16(u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF"));
}

TEST_F(LocaleFontTest, EnglishKeepsTheDesignFonts) {
    useLcid(1033);
    DesignedWindow w;
    app::ApplyLocaleFont(&w.window);
    EXPECT_EQ(w.window.font().family(), "Segoe UI");
    EXPECT_EQ(w.window.font().pointSize(), 9);
    EXPECT_EQ(w.lblTitle->font().pointSize(), 12);
    EXPECT_FALSE(w.txtName->testAttribute(Qt::WA_SetFont));  // still follows its parent
    app::ApplyLocaleFont(nullptr);                           // harmless
}

TEST_F(LocaleFontTest, SetLocaleFontChangesOneFont) {
    useLcid(1055);
    QFont font("Segoe UI", 11);
    app::SetLocaleFont(font);
    EXPECT_EQ(font.family(), "Microsoft Sans Serif");
    EXPECT_EQ(font.pointSize(), 8);
    // Replaces the Turkish source set above. This identifier changes no size, so 11 points go in
    // and come out.
    useLcid(1031);
    QFont german("Segoe UI", 11);
    app::SetLocaleFont(german);
    EXPECT_EQ(german.pointSize(), 11);
}
