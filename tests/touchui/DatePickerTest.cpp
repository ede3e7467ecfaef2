/*
 * Opens the date picker pop-up on a date field and checks that its arrows, its three text boxes
 * and the field stay in step. Each test builds a DateFieldWindow, which puts a chosen date pattern
 * in place, makes the field and normally shows the pop-up over it. The test then steps or types in
 * the pop-up and compares the field's date with the text left in the box. The locale source and
 * the timer interval are shared by the whole program, so they are put back after use.
 */
#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/LocaleFormats.h"
#include "touchui/TouchTiming.h"
#include "touchui/windows/frmDTPicker.h"
#include "touchui/windows/frmKeyboard.h"
#include "tests/support/EventWaits.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "widgets/DateField.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using touchui::frmDTPicker;

namespace {

// The numbers are positions from the left, counted from 0, in the order month, day, year:
// "dd.MM.yyyy" has its month in column 1, its day in column 0 and its year in column 2.
struct Locale {
    QString pattern, separator;
    int month, day, year;  // the columns of each part
};
const Locale MonthDayYear{"M/d/yyyy", "/", 0, 1, 2};
const Locale DayMonthYear{"dd.MM.yyyy", ".", 1, 0, 2};
const Locale YearMonthDay{"yyyy-MM-dd", "-", 1, 2, 0};

// The order of the members matters: they are destroyed from the last to the first, so the pop-up
// goes before the context, the forms and the host it was built with. As a child of the host it
// would otherwise be deleted twice, once by the host and once by its own pointer. The field has no
// such pointer and is left to the host.
struct DateFieldWindow {
    QWidget host;
    app::DateField* field = nullptr;  // made once the locale is in place
    app::DateField* other = nullptr;
    app::AppContext context;
    app::FormRegistry forms;
    std::unique_ptr<frmDTPicker> popup;

    // With `popUp` false the pop-up waits for openPopup(), so that keys can be
    // typed into the field first.
    DateFieldWindow(const Locale& locale, QDate date, bool popUp = true) {
        // The source keeps its own copy of the locale, as it is asked again after this constructor
        // has returned.
        app::setLocaleSource([locale] {
            app::LocaleSettings s;
            s.shortDatePattern = locale.pattern;
            s.dateSeparator = locale.separator;
            return s;
        });
        field = new app::DateField(&host);
        // These bounds are what the year steps at 1601 and 9999 run into further down.
        field->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
        field->setDate(date);
        host.setGeometry(100, 100, 200, 80);
        field->setGeometry(10, 10, 120, 24);
        host.show();
        if (popUp) openPopup();
    }
    ~DateFieldWindow() { app::resetLocaleSource(); }

    void openPopup() {
        popup = std::make_unique<frmDTPicker>(context, forms, &host);
        popup->setDTPickerControl(field);
        popup->show();
        popup->activateWindow();
        // Qt gives the keyboard focus only within the active window, and the tests that type rely
        // on focus moving between the boxes.
        EXPECT_TRUE(QTest::qWaitForWindowActive(popup.get()));
    }

    // The column is a place in the pop-up, not a part of the date: arrow(true, 0) finds
    // "cmdUp(0)", which steps the month in M/d/yyyy and the day in dd.MM.yyyy.
    QPushButton* arrow(bool up, int column) {
        return popup->findChild<QPushButton*>(QStringLiteral("%1(%2)").arg(up ? "cmdUp" : "cmdDown").arg(column));
    }
    QLineEdit* box(int column) { return popup->findChild<QLineEdit*>(QStringLiteral("txtDate%1").arg(column)); }
    void click(bool up, int column) { QTest::mouseClick(arrow(up, column), Qt::LeftButton); }
};

}  // namespace

TEST(frmDTPicker, ColumnsAndBoxesFollowTheLocale) {
    // One date, 7 March 2005, in three orders. The boxes open with two digits for month and day,
    // so 3 shows as "03"; after a step they show it without the zero, as the next test expects.
    const struct { Locale locale; const char* texts[3]; const char* labels[3]; } cases[] = {
        {MonthDayYear, {"03", "07", "2005"}, {"MM", "DD", "YYYY"}},
        {DayMonthYear, {"07", "03", "2005"}, {"DD", "MM", "YYYY"}},
        {YearMonthDay, {"2005", "03", "07"}, {"YYYY", "MM", "DD"}},
    };
    for (const auto& c : cases) {
        DateFieldWindow w(c.locale, QDate(2005, 3, 7));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(w.box(i)->text(), c.texts[i]) << c.locale.pattern.toStdString() << " " << i;
            EXPECT_EQ(w.popup->findChild<QLabel*>(QStringLiteral("lblDate%1").arg(i))->text(), c.labels[i]);
        }
        EXPECT_EQ(w.box(c.locale.year)->maxLength(), 4);
        EXPECT_EQ(w.box(c.locale.day)->maxLength(), 2);
    }
}

TEST(frmDTPicker, RefusedStepsLeaveTheDateAndShowItsPartAgain) {
    // Date, part column chooser, direction, the date after, the text of the box after.
    enum Part { M, D, Y };
    // The first three would make 31 April, 31 February and 29 February 2005, which do not exist,
    // and the next two leave the field's range. The box is written again even so: January opens as
    // "01" and reads "1" after the refusal. The last case is a step that is taken, for comparison.
    const struct { QDate date; Part part; bool up; QDate after; const char* text; } cases[] = {
        {QDate(2005, 4, 30), D, true, QDate(2005, 4, 30), "30"},
        {QDate(2005, 1, 31), M, true, QDate(2005, 1, 31), "1"},
        {QDate(2004, 2, 29), Y, true, QDate(2004, 2, 29), "2004"},
        {QDate(9999, 5, 5), Y, true, QDate(9999, 5, 5), "9999"},
        {QDate(1601, 5, 5), Y, false, QDate(1601, 5, 5), "1601"},
        {QDate(2005, 7, 12), M, true, QDate(2005, 8, 12), "8"},
    };
    for (const Locale& locale : {MonthDayYear, DayMonthYear, YearMonthDay}) {
        for (const auto& c : cases) {
            DateFieldWindow w(locale, c.date);
            // Turns the part into its column in this locale: the day of 30 April is in column 1
            // for M/d/yyyy, 0 for dd.MM.yyyy and 2 for yyyy-MM-dd.
            const int column = c.part == M ? locale.month : c.part == D ? locale.day : locale.year;
            w.click(c.up, column);
            EXPECT_EQ(w.field->date(), c.after) << locale.pattern.toStdString() << " " << c.date.toString().toStdString();
            EXPECT_EQ(w.box(column)->text(), c.text) << locale.pattern.toStdString();
        }
    }
}

TEST(frmDTPicker, AtTheEndsOfAPartTheArrowDoesNothingAndTheBoxKeepsItsText) {
    // Month 12 has no next and day 1 no previous. Unlike a refused step, this leaves the box
    // untouched, which the day shows: it still reads "01", not "1".
    DateFieldWindow w(MonthDayYear, QDate(2005, 12, 1));
    w.click(true, 0);
    w.click(false, 1);
    EXPECT_EQ(w.field->date(), QDate(2005, 12, 1));
    EXPECT_EQ(w.box(0)->text(), "12");
    EXPECT_EQ(w.box(1)->text(), "01");
}

TEST(frmDTPicker, TypedNumbersAreKeptOrRevertedWhenTheFocusMoves) {
    DateFieldWindow w(MonthDayYear, QDate(2005, 3, 7));
    QLineEdit* month = w.box(0);
    QLineEdit* day = w.box(1);
    // The cases share one window and run in order, each starting from the date the one before
    // left: 7 March stays, becomes 5 March, stays, and becomes 9 March.
    const struct { QLineEdit* box; QString typed; QDate after; QString shown; } cases[] = {
        {month, "13", QDate(2005, 3, 7), "03"},   // no month 13
        {day, "5", QDate(2005, 3, 5), "5"},       // kept as typed
        {day, "", QDate(2005, 3, 5), "5"},        // an emptied box gets its text back
        {day, "a/-9", QDate(2005, 3, 9), "9"},    // only digits reach the box
    };
    for (const auto& c : cases) {
        c.box->setFocus(Qt::MouseFocusReason);
        // Emptying the box first means the typed text stands alone; for the case that types
        // nothing, this is the whole edit.
        c.box->selectAll();
        QTest::keyClick(c.box, Qt::Key_Backspace);
        QTest::keyClicks(c.box, c.typed);
        // The typed number is judged when its box loses the focus, so the focus goes to the year
        // box, which no case edits.
        w.box(2)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(w.field->date(), c.after) << c.typed.toStdString();
        EXPECT_EQ(c.box->text(), c.shown) << c.typed.toStdString();
    }
}

TEST(frmDTPicker, AHeldArrowRepeatsAndTheReleaseOverItAddsTheClick) {
    // Repeats every 10 ms keep the test short. The interval is global and is put back at the end.
    touchui::setTimerInterval(10);
    DateFieldWindow w(MonthDayYear, QDate(2005, 1, 1));
    QPushButton* up = w.arrow(true, 1);
    QTest::mousePress(up, Qt::LeftButton);
    // Day 3 is two steps from day 1, so the button must have repeated while it was held.
    ASSERT_TRUE(testing_support::waitUntil([&] { return w.field->date().day() >= 3; }));
    // Read right before the release, so that the one further day can only come from the click the
    // release completes.
    const int seen = w.field->date().day();
    QTest::mouseRelease(up, Qt::LeftButton);
    EXPECT_EQ(w.field->date().day(), seen + 1);
    testing_support::letTimersDueWithin(5 * 10);  // five repeats, were it still running
    EXPECT_EQ(w.field->date().day(), seen + 1) << "the repeat stops at the release";
    touchui::setTimerInterval(touchui::DefaultTimerInterval);
}

TEST(frmDTPicker, TheNumericKeyboardWritesItsNumberAndAnEmptyBoxGetsItsTextBack) {
    DateFieldWindow w(MonthDayYear, QDate(2005, 3, 7));
    w.context.bShowKeyboard = true;
    touchui::setTimerInterval(10);
    auto typeOnKeyboard = [](std::vector<int> digitKeys) {
        // The tap on the box returns only when the modal keyboard has closed, so the key presses
        // are queued beforehand and run inside the keyboard's own event loop. The list is captured
        // by copy because this function has returned by then.
        QTimer::singleShot(0, [digitKeys] {
            auto* keyboard = qobject_cast<touchui::frmKeyboard*>(QApplication::activeModalWidget());
            ASSERT_NE(keyboard, nullptr);
            EXPECT_EQ(keyboard->currentLayer(), touchui::frmKeyboard::Digits);
            EXPECT_FALSE(keyboard->findChild<QPushButton*>("cmdKey123(12)")->isEnabled());
            // Key k on this layer types the digit k + 1, so keys 2 and 0 give "31".
            for (int k : digitKeys)
                QTest::mouseClick(keyboard->findChild<QPushButton*>(QStringLiteral("cmdKey123(%1)").arg(k)),
                                  Qt::LeftButton);
            // This key closes the keyboard, which lets the waiting tap return.
            keyboard->findChild<QPushButton*>("cmdKey123(20)")->click();
        });
    };
    typeOnKeyboard({2, 0});  // "3" replaces the selected "07", then "1": 31 March
    QTest::mouseClick(w.box(1), Qt::LeftButton);
    EXPECT_EQ(w.field->date(), QDate(2005, 3, 31));
    EXPECT_EQ(w.box(1)->text(), "31");

    typeOnKeyboard({10});  // "Del" empties the selected text
    QTest::mouseClick(w.box(1), Qt::LeftButton);
    EXPECT_EQ(w.box(1)->text(), "31");
    EXPECT_EQ(w.field->date(), QDate(2005, 3, 31));

    // With a keyboard already open, a tap opens none.
    touchui::frmKeyboard open;
    // The pop-up learns of open keyboards through the forms it was given, so being listed there is
    // enough; this keyboard is never shown.
    w.forms.add(&open);
    QTest::mouseClick(w.box(0), Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    touchui::setTimerInterval(touchui::DefaultTimerInterval);
}

TEST(frmDTPicker, OkAfterStepsKeepsTheLastDate) {
    DateFieldWindow w(DayMonthYear, QDate(2005, 3, 7));
    // With the day first, column 0 makes 7 March the 8th and column 1 then makes it 8 April.
    w.click(true, 0);
    w.click(true, 1);
    QTest::mouseClick(w.popup->findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    EXPECT_FALSE(w.popup->isVisible());
    EXPECT_EQ(w.field->date(), QDate(2005, 4, 8));
}

TEST(frmDTPicker, ANumberTypedAndThenAnArrowTappedIsWrittenBeforeTheStep) {
    DateFieldWindow w(MonthDayYear, QDate(2005, 3, 7));
    ASSERT_TRUE(testing_support::clickAsPerson(w.box(1)));
    testing_support::typeAsPerson("5");
    ASSERT_TRUE(testing_support::clickAsPerson(w.arrow(true, 1)));
    // The typed 5 is written first and the step makes it 6. A step from the 7 still in the field
    // would have given 8.
    EXPECT_EQ(w.field->date(), QDate(2005, 3, 6));
    EXPECT_EQ(w.box(1)->text(), "6");
}

TEST(frmDTPicker, TheLabelsAreFilledInTheWindowBackgroundColour) {
    DateFieldWindow w(MonthDayYear, QDate(2005, 3, 7));
    const QColor windowBackground = QApplication::palette().color(QPalette::Base);
    const QImage drawn = w.popup->grab().toImage();
    for (int column = 0; column < 3; ++column) {
        auto* label = w.popup->findChild<QLabel*>(QStringLiteral("lblDate%1").arg(column));
        // A corner of the label, away from its centred caption.
        const QPoint corner = label->mapTo(w.popup.get(), QPoint(2, 2));
        EXPECT_EQ(QColor(drawn.pixel(corner)).name().toStdString(), windowBackground.name().toStdString())
            << column;
    }
    // The pop-up's own corner must differ, or a label that draws no background at all would pass
    // the check above.
    EXPECT_NE(QColor(drawn.pixel(1, 1)).name().toStdString(), windowBackground.name().toStdString())
        << "the panel behind is another colour";
}

TEST(frmDTPicker, WhileTheFieldsPartsMakeNoDateItStepsFromTheLastDateTheFieldHeld) {
    // The pop-up stays closed at first because the field's window has to be active to receive the
    // keys.
    DateFieldWindow w(MonthDayYear, QDate(1965, 1, 1), false);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.host));
    ASSERT_TRUE(testing_support::clickAsPerson(w.field));
    testing_support::pressAsPerson(Qt::Key_Home);
    // The field passes through 2/1/1965 and 2/3/1965; the last 1 makes day 31, which February
    // lacks. The pop-up therefore opens on 3 February 1965, and one step of the year gives 1966.
    testing_support::typeAsPerson("2/31");  // 3 February on the way to none
    ASSERT_FALSE(w.field->date().isValid());
    w.openPopup();
    EXPECT_EQ(w.box(1)->text().toStdString(), "03");
    w.click(true, 2);
    EXPECT_EQ(w.field->date(), QDate(1966, 2, 3));
    EXPECT_EQ(w.field->text().toStdString(), "2/3/1966");
}

TEST(frmDTPicker, TheCloseBoxWritesNothingTyped) {
    DateFieldWindow w(MonthDayYear, QDate(2005, 3, 7));
    ASSERT_TRUE(testing_support::clickAsPerson(w.box(1)));
    testing_support::typeAsPerson("5");
    // Closing the window this way drops the typed 5, whereas an arrow tapped after typing has it
    // written first.
    w.popup->close();  // as the window's close box does
    EXPECT_FALSE(w.popup->isVisible());
    EXPECT_EQ(w.field->date(), QDate(2005, 3, 7));
}
