// The built program on a desktop, a box opened by Space on a button and keys
// typed on at a person's pace as it opens, every core of the machine hard at
// work: Space down 100 ms, the first key 30 ms after it is let go, then a key
// every 120 ms (each down 50 ms), the pace kept by the X server. The Space's
// click comes as it is let go, after a moment's wait for a held key's repeat;
// every key typed after it reaches the box its click opened, in the order
// typed, and none reaches the window behind the box once the box is closed.
// On a German keyboard an accent typed with a dead key as the box opens goes
// on the letter typed after it, as it does once the box has the keys.
#include "tests/desktop/ProgramOnADesktop.h"
#include "tests/support/BusyMachine.h"
#include "tests/support/DatabaseFiles.h"

#include <chrono>
#include <ostream>

namespace {

using namespace desktop_tests;
using std::chrono::milliseconds;
using testing_support::PacedPress;

// Space pressed on what has the keys, then the keys in turn, at a person's pace.
QList<PacedPress> spaceThen(const QStringList& keys) {
    QList<PacedPress> presses{{QStringLiteral("space"), milliseconds(0), milliseconds(100)}};
    for (const QString& key : keys) presses.append({key, milliseconds(presses.size() == 1 ? 30 : 70), milliseconds(50)});
    return presses;
}

struct TypedAfterTheSpace {
    const char* what;
    QStringList keys;
    QStringList groups;  // the groups stored then
};

void PrintTo(const TypedAfterTheSpace& c, std::ostream* out) { *out << c.what; }

class KeysAfterASpaceOnADesktop : public ProgramWithOnePatient,
                                  public ::testing::WithParamInterface<TypedAfterTheSpace> {
protected:
    // Space on Add new and the case's keys typed on at once, the machine
    // busy; then the groups stored once the options are left.
    void typedAfterTheSpace() {
        start();
        ASSERT_TRUE(mainReady().found()) << "the main window never had the keys";
        const std::optional<ShownWindow> options = optionsOnAddNew();
        ASSERT_TRUE(options) << "the options did not open on the Tables page";
        {
            const testing_support::BusyMachine busy;
            ASSERT_TRUE(desktop_.client().pressAtPace(spaceThen(GetParam().keys)));
        }
        EXPECT_TRUE(XDesktop::waitFor([&] {
            return !desktop_.client().dialog("Edit a group name") && hasTheKeys(*options);
        })) << "the name box is still open, or the options lost the keys";
        EXPECT_TRUE(desktop_.client().dialog("Options")) << "the options closed";
        // The options left with Esc: each group was stored as it was added.
        ASSERT_TRUE(desktop_.client().pressKeys("Escape"));
        const ShownWindow main = mainReady();
        ASSERT_TRUE(main.found()) << "Esc did not leave the options";
        ASSERT_NO_FATAL_FAILURE(closeWithKeys(main));
        EXPECT_EQ(testing_db::firstColumnOf(databaseFile(), "SELECT [Group] FROM Groups ORDER BY GroupID"),
                  GetParam().groups);
    }
};

// On a German keyboard: an accent typed with a dead key goes on the letter
// typed after it, also when the accent comes as the box opens.
class DeadKeysAfterASpaceOnADesktop : public KeysAfterASpaceOnADesktop {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(KeysAfterASpaceOnADesktop::SetUp());
        ASSERT_TRUE(desktop_.useKeyboardLayout("de")) << desktop_.problem().toStdString();
    }
};

}  // namespace

TEST_P(KeysAfterASpaceOnADesktop, KeysTypedAsTheNameBoxOpensActInTheBox) { typedAfterTheSpace(); }

TEST_P(DeadKeysAfterASpaceOnADesktop, AnAccentTypedAsTheNameBoxOpensGoesOnItsLetter) { typedAfterTheSpace(); }

INSTANTIATE_TEST_SUITE_P(
    TypedAtOnce, KeysAfterASpaceOnADesktop,
    ::testing::Values(
        // The name typed and Enter: the group is stored under that name.
        TypedAfterTheSpace{"AName", {"k", "i", "l", "o", "Return"}, {"All", "Default", "kilo"}},
        // Esc closes the box and leaves the options open.
        TypedAfterTheSpace{"Esc", {"Escape"}, {"All", "Default"}},
        // Tab goes past OK, out of use while the box is empty, to Cancel,
        // which Enter presses: the box is cancelled.
        TypedAfterTheSpace{"TabAndEnter", {"Tab", "Return"}, {"All", "Default"}}),
    [](const ::testing::TestParamInfo<TypedAfterTheSpace>& info) { return std::string(info.param.what); });

INSTANTIATE_TEST_SUITE_P(
    OnAGermanKeyboard, DeadKeysAfterASpaceOnADesktop,
    ::testing::Values(
        TypedAfterTheSpace{"AcuteOnACapital", {"dead_acute", "Shift+e", "m", "i", "l", "Return"}, {"All", "Default", "Émil"}},
        TypedAfterTheSpace{"Circumflex", {"dead_circumflex", "a", "x", "e", "l", "Return"}, {"All", "Default", "âxel"}},
        TypedAfterTheSpace{"Grave", {"Shift+dead_grave", "e", "r", "e", "Return"}, {"All", "Default", "ère"}}),
    [](const ::testing::TestParamInfo<TypedAfterTheSpace>& info) { return std::string(info.param.what); });
