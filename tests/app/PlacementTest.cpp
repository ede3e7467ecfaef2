/*
 * Checks how a window's stored bounds become a place on the screen, in three layers. PlaceWindow
 * is tested as a pure calculation from stored strings and a screen size. The fixture tests then
 * send real widgets through SaveWindowPlacement and RestoreWindowPlacement, with the preferences
 * file as the state both share. The last tests cover InnerGeometry, which takes a window's frame
 * out of its outer rectangle. Stored bounds are in twips, 15 to the pixel, while widgets and
 * InnerGeometry work in pixels.
 */
#include "core/AppContext.h"
#include "core/IniFile.h"
#include "app/WindowPlacement.h"
#include "tests/support/SettingsTestFolder.h"

#include <QDir>
#include <QWidget>

using app::Placement;
using app::PlaceWindow;
using app::StoredPlacement;

TEST(PlaceWindow, KeepsTheWindowOnTheScreen) {
    const QSize screen(19200, 14400);
    // The two sides list their fields in different orders: stored is width, height, left, top,
    // state, while placed is left, top, width, height, state. An edge survives only if the window
    // still fits: 7200 + 12000 = 19200 is kept, but 7300 + 12000 = 19300 sends left back to 0.
    const struct { const char* what; StoredPlacement stored; Placement placed; } cases[] = {
        {"first run: the defaults", {"19200", "14400", "0", "0", "0"}, {0, 0, 19200, 14400, 0}},
        {"a normal window", {"12000", "9000", "600", "450", "0"}, {600, 450, 12000, 9000, 0}},
        {"too wide", {"30000", "9000", "3000", "0", "0"}, {0, 0, 19200, 9000, 0}},
        {"negative left", {"12000", "9000", "-60", "300", "0"}, {0, 300, 12000, 9000, 0}},
        {"past the right edge", {"12000", "9000", "7300", "0", "0"}, {0, 0, 12000, 9000, 0}},
        {"at the right edge", {"12000", "9000", "7200", "5400", "0"}, {7200, 5400, 12000, 9000, 0}},
        {"no size", {"0", "-5", "0", "0", "0"}, {0, 0, 19200, 14400, 0}},
        {"garbage", {"abc", "", "x", "y", "z"}, {0, 0, 19200, 14400, 0}},
        {"fractions round to even", {"12000.5", "9000", "10.5", "0", "2"}, {10, 0, 12000, 9000, 2}},
        {"minimised", {"12000", "9000", "0", "0", "1"}, {0, 0, 12000, 9000, 1}},
        {"unknown state", {"12000", "9000", "0", "0", "5"}, {0, 0, 12000, 9000, 0}},
        {"negative state", {"12000", "9000", "0", "0", "-1"}, {0, 0, 12000, 9000, 0}}};
    for (const auto& c : cases) {
        const Placement p = PlaceWindow(c.stored, screen);
        EXPECT_EQ(p, c.placed) << c.what << ": " << p.left << "," << p.top << " " << p.width << "x"
                               << p.height << " state " << p.state;
    }
}

class PlacementSettingsTest : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        QDir().mkpath(app::appContext().UserDataFolder);
    }
    // Each call reads through a new IniFile, so the value comes from the preferences file and not
    // from a reader left over from an earlier check.
    QString stored(const QString& key) {
        app::IniFile ini;
        ini.setPath(preferencesPath());
        ini.setSection("Main");
        ini.setKey(key);
        return ini.Value();
    }
};

TEST_F(PlacementSettingsTest, EdgesAreSavedOnlyInTheNormalState) {
    QWidget window;
    window.move(30, 40);
    window.resize(640, 480);
    // With nullopt there is no restored placement to fall back on, so the bounds come from the
    // widget: 30 x 15 = 450 for Left and 640 x 15 = 9600 for Width.
    app::SaveWindowPlacement(app::appContext(), &window, std::nullopt);
    EXPECT_EQ(stored("WindowState"), "0");
    EXPECT_EQ(stored("Left"), "450");
    EXPECT_EQ(stored("Top"), "600");
    EXPECT_EQ(stored("Width"), "9600");
    EXPECT_EQ(stored("Height"), "7200");

    // The new size makes a wrong save visible: had the maximised save written bounds, Width would
    // be 800 x 15 = 12000 instead of 9600.
    window.resize(800, 600);
    window.setWindowState(Qt::WindowMaximized);
    app::SaveWindowPlacement(app::appContext(), &window, std::nullopt);
    EXPECT_EQ(stored("WindowState"), "2");
    EXPECT_EQ(stored("Width"), "9600") << "the last normal bounds stay";

    QWidget restored;
    app::RestoreWindowPlacement(app::appContext(), &restored);
    EXPECT_TRUE(restored.windowState() & Qt::WindowMaximized);
    // Leaving the maximised state exposes the normal size that was restored beneath it, 9600 / 15
    // = 640 by 7200 / 15 = 480.
    restored.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(restored.size(), QSize(640, 480));
}

// Start-up that ends before the window shows saves the placement it restored
// as it was read, whatever the window's own area came to: a start cut short
// leaves the next start where this one would have been.
TEST_F(PlacementSettingsTest, AWindowNeverShownSavesThePlacementRestoredUnchanged) {
    // These values are not multiples of 15, so a trip through whole pixels would change them:
    // 11987 / 15 is 799 and a remainder, which would come back as 11985.
    const struct { const char* what; StoredPlacement stored; } cases[] = {
        {"normal, edges and sizes off the pixel grid", {"11987", "8993", "7", "4", "0"}},
        {"maximised, last normal bounds kept", {"9007", "6001", "1501", "902", "2"}}};
    for (const auto& c : cases) {
        const std::pair<const char*, QString> keys[] = {{"Width", c.stored.width}, {"Height", c.stored.height},
                                                        {"Left", c.stored.left},   {"Top", c.stored.top},
                                                        {"WindowState", c.stored.state}};
        for (const auto& [key, value] : keys) app::WriteIniValue(preferencesPath(), "Main", key, value);
        QWidget window;
        const Placement restored = app::RestoreWindowPlacement(app::appContext(), &window);
        // Handing back the placement that the restore returned is what keeps the stored numbers
        // exact; the widget itself holds only whole pixels.
        app::SaveWindowPlacement(app::appContext(), &window, restored);
        for (const auto& [key, value] : keys)
            EXPECT_EQ(stored(key).toStdString(), value.toStdString()) << c.what << ": " << key;
    }
}

// No placement keys are written first, so the restore has to use its defaults: the full screen
// size, the top left corner and state 0.
TEST_F(PlacementSettingsTest, AFirstRunCoversTheScreen) {
    QWidget window;
    app::RestoreWindowPlacement(app::appContext(), &window);
    const QSize screen = app::ScreenSizeTwips();
    EXPECT_EQ(window.size(), QSize(screen.width() / 15, screen.height() / 15));
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    EXPECT_EQ(app::WindowStateNumber(window.windowState()), 0);
}

TEST(WindowPlacement, TheWholeFrameStaysOnTheScreenWhenTheStoredSizeIsTheScreens) {
    // A 1280 x 1024 screen, a title bar of 21 pixels and borders of 4.
    const QRect outer(0, 0, 1280, 1024);
    // QMargins takes left, top, right, bottom, so the inner width is 1280 - 4 - 4 = 1272 and the
    // height 1024 - 21 - 4 = 999.
    const QMargins frame(4, 21, 4, 4);
    const QRect inner = app::InnerGeometry(outer, frame);
    EXPECT_EQ(inner, QRect(4, 21, 1272, 999));
    EXPECT_EQ(inner.marginsAdded(frame), outer) << "frame bottom at the screen's last row";
    EXPECT_EQ(app::InnerGeometry(outer, QMargins()), outer);
}

// A frame a window manager tells that would leave nothing of the window inside
// its place (garbage, or a value that overflows) is no frame: the window keeps
// its whole place.
TEST(WindowPlacement, AFrameThatLeavesNothingOfTheWindowInsideIsNoFrame) {
    const QRect outer(0, 0, 1024, 768);
    // Margins that use up one whole dimension are refused (512 + 512 = 1024 leaves no width, 700 +
    // 68 = 768 no height), and so is a negative one, though room would remain. A refusal drops all
    // four margins, not just the bad one.
    const struct { const char* what; QMargins frame; QRect inner; } cases[] = {
        {"a title bar and borders", {1, 20, 1, 5}, {1, 20, 1022, 743}},
        {"a left extent past any screen", {0x7FFFFF9D, 0, 0, 0}, outer},
        {"a bottom extent past any screen", {0, 0, 0, 0x7FFFFFFF}, outer},
        {"as wide as the place", {512, 20, 512, 5}, outer},
        {"as high as the place", {1, 700, 1, 68}, outer},
        {"an extent below nothing", {-4, 20, 1, 5}, outer}};
    // Rectangles are compared as text such as "1022x743+1+20", so a failure prints readable
    // geometry.
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
    };
    for (const auto& c : cases) EXPECT_EQ(text(app::InnerGeometry(outer, c.frame)), text(c.inner)) << c.what;
}
