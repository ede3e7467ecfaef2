#include "core/LocaleFormats.h"
#include "database/engine/Recordset.h"
#include "patients/windows/frmEdit.h"
#include "tests/patients/PatientFixture.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "touchui/windows/frmDTPicker.h"
#include "widgets/DateField.h"
#include "widgets/OnScreenKeyboard.h"
#include "widgets/TouchPopups.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using testing_support::clickAsPerson;
using testing_support::pressAsPerson;
using testing_support::typeAsPerson;

namespace {

app::LocaleSettings settingsWith(const QString& pattern, const QString& separator) {
    app::LocaleSettings s = app::LocaleSettingsFrom(QLocale::c());
    s.shortDatePattern = pattern;
    s.dateSeparator = separator;
    return s;
}

// The three ways of writing a short date the field is tried with.
const app::LocaleSettings DayNameYear = settingsWith("d MMM yyyy", "/");
const app::LocaleSettings MonthDayYear = settingsWith("M/d/yyyy", "/");
const app::LocaleSettings DayMonthYear = settingsWith("dd.MM.yyyy", ".");
const app::LocaleSettings YearMonthDay = settingsWith("yyyy-MM-dd", "-");
// Locales of the system whose short dates once read back another date.
const app::LocaleSettings Hungarian = app::LocaleSettingsFrom(QLocale(QLocale::Hungarian, QLocale::Hungary));
const app::LocaleSettings Korean = app::LocaleSettingsFrom(QLocale(QLocale::Korean, QLocale::SouthKorea));
const app::LocaleSettings Slovak = app::LocaleSettingsFrom(QLocale(QLocale::Slovak, QLocale::Slovakia));
const app::LocaleSettings Arabic = app::LocaleSettingsFrom(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
// Its own short date shortens the year ("M/d/yy"): two digits typed stay a year.
const app::LocaleSettings UnitedStates = app::LocaleSettingsFrom(QLocale(QLocale::English, QLocale::UnitedStates));

// The line of text a person sees in the birth-date field.
QLineEdit* textLineOf(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field)) return line;
    return field->findChild<QLineEdit*>();
}

// The middle of where `part` of the field's text is drawn, in the field's
// coordinates: the text starts at the first column with ink in it, and the
// part lies the advance of the text before it further right.
QPoint whereDrawn(QWidget* field, const QString& part) {
    QLineEdit* line = textLineOf(field);
    const QString text = line->text();
    const qsizetype at = text.indexOf(part);
    EXPECT_GE(at, 0) << part.toStdString() << " is not in \"" << text.toStdString() << "\"";
    const QImage image = line->grab().toImage();
    int firstInk = -1;
    for (int x = 3; x < image.width() - 3 && firstInk < 0; ++x)
        for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
            if (qGray(image.pixel(x, y)) < 100) {
                firstInk = x;
                break;
            }
    EXPECT_GE(firstInk, 0) << "no text is drawn in the field";
    const QFontMetrics metrics(line->font());
    const int x = firstInk - metrics.leftBearing(text.at(0)) + metrics.horizontalAdvance(text.left(at)) +
                  metrics.horizontalAdvance(part) / 2;
    return line->mapTo(field, QPoint(x, line->height() / 2));
}

// Keys as a person presses them: "→", "←", "↑", "↓" and "⌫" stand for the
// arrow keys and Backspace, "Ⓐ" for Ctrl+A, every other character is typed.
void pressKeys(const QString& keys) {
    const struct {
        QChar sign;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } named[] = {
        {QChar(0x2192), Qt::Key_Right, {}}, {QChar(0x2190), Qt::Key_Left, {}},
        {QChar(0x2191), Qt::Key_Up, {}},    {QChar(0x2193), Qt::Key_Down, {}},
        {QChar(0x232B), Qt::Key_Backspace, {}}, {QChar(0x24B6), Qt::Key_A, Qt::ControlModifier},
    };
    for (QChar c : keys) {
        bool pressed = false;
        for (const auto& n : named)
            if (c == n.sign) pressed = pressAsPerson(n.key, n.modifiers);
        if (!pressed) typeAsPerson(QString(c));
    }
}

class BirthDateTypingTest : public ShownPatientListTest {
protected:
    void TearDown() override {
        app::resetLocaleSource();
        QLocale::setDefault(QLocale::c());
        ShownPatientListTest::TearDown();
    }
    static void useLocale(const app::LocaleSettings& settings) {
        app::setLocaleSource([settings] { return settings; });
    }
    // Types the last name and "Ada" into the editor once it is shown.
    static void typeNames(frmEdit& e, const QString& lastName) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
        ASSERT_TRUE(clickAsPerson(e.findChild<QWidget*>("txtLastName")));
        typeAsPerson(lastName);
        pressAsPerson(Qt::Key_Tab);
        typeAsPerson("Ada");
    }
    // In the birth date, clicks on `clickOn`, presses `keys` and leaves with
    // Tab. With nothing to click on, comes to the field with Tab from the
    // patient number, past the group box.
    static void typeDate(frmEdit& e, const QString& clickOn, const QString& keys) {
        QWidget* field = e.findChild<QWidget*>("dtpBirthDate");
        if (clickOn.isEmpty()) {
            ASSERT_TRUE(clickAsPerson(e.findChild<QWidget*>("txtID")));
            pressAsPerson(Qt::Key_Tab);
            pressAsPerson(Qt::Key_Tab);
            EXPECT_EQ(testing_support::focusedName().toStdString(), "dtpBirthDate");
        } else {
            ASSERT_TRUE(clickAsPerson(field, whereDrawn(field, clickOn)));
        }
        pressKeys(keys);
        pressAsPerson(Qt::Key_Tab);
    }
    // OK, or Cancel when OK cannot close the editor; the editor is closed
    // whatever a person could press, so that a refused press ends the test.
    static void confirm(frmEdit& e) {
        const bool pressed = clickAsPerson(e.findChild<QPushButton*>("cmdOK"));
        leave(e);
        ASSERT_TRUE(pressed);
    }
    static void leave(frmEdit& e) {
        if (e.isVisible() && !clickAsPerson(e.findChild<QPushButton*>("cmdCancel"))) e.close();
    }
    // The birth date stored for a new patient of that last name and "Ada",
    // whose date `enterDate` puts into the editor, confirmed with OK.
    QDate storedForNewPatient(const app::LocaleSettings& locale, const QString& lastName,
                              const std::function<void(frmEdit&)>& enterDate) {
        useLocale(locale);
        whenShown<frmEdit>([&](frmEdit& e) {
            typeNames(e, lastName);
            enterDate(e);
            confirm(e);
        });
        clickToolbar("newpatient");
        return storedBirthDate(lastName);
    }
    // The stored birth date of the patient of that last name; null when none was stored.
    QDate storedBirthDate(const QString& lastName) {
        auto row = testing_db::rowsOf(db, "SELECT BirthDate FROM Patients WHERE Name = ?", {lastName + ", Ada"});
        return row.isEOF() ? QDate() : row.field("BirthDate").toDateTime().date();
    }
};

TEST_F(BirthDateTypingTest, ADateTypedIntoThePartClickedOrTabbedToIsTheDateStored) {
    // The editor starts at 1 January 1965 in each locale. The click lands on
    // the middle of the text named; with none named, Tab leads to the field.
    const struct {
        const app::LocaleSettings& locale;
        const char* clickOn;
        QString keys;
        QDate stored;
    } cases[] = {
        {DayNameYear, "1", "5 Mar 1950", QDate(1950, 3, 5)},
        {DayNameYear, "", "5 Mar 1950", QDate(1950, 3, 5)},
        {DayNameYear, "1", "5/3/1950", QDate(1950, 3, 5)},
        {DayNameYear, "1", "05 03 1950", QDate(1950, 3, 5)},
        {DayNameYear, "1", "12 december 1999", QDate(1999, 12, 12)},
        {DayNameYear, "1", "31 Oct 2001", QDate(2001, 10, 31)},
        {DayNameYear, "1", "29 Feb 1952", QDate(1952, 2, 29)},  // 29 February 1965 on the way
        {DayNameYear, "1965", "1950", QDate(1950, 1, 1)},
        {DayNameYear, "Jan", "Jun", QDate(1965, 6, 1)},
        {DayNameYear, "Jan", "Jul\u2193", QDate(1965, 6, 1)},  // July, stepped down
        {DayNameYear, "1", "1\u2192Mar\u21921950", QDate(1950, 3, 1)},
        {DayNameYear, "1965", "\u2190\u21902", QDate(1965, 1, 2)},
        {DayNameYear, "1965", "\u232B2\u232B1999", QDate(1999, 1, 1)},
        {MonthDayYear, "1", "3/5/1950", QDate(1950, 3, 5)},
        {MonthDayYear, "/1/", "12", QDate(1965, 1, 12)},
        {DayMonthYear, "01", "05.03.1950", QDate(1950, 3, 5)},
        {DayMonthYear, "01", "5.3.1950", QDate(1950, 3, 5)},
        {DayMonthYear, ".01.", "11", QDate(1965, 11, 1)},
        {YearMonthDay, "1965", "1950-03-05", QDate(1950, 3, 5)},
        {YearMonthDay, "-01-", "\u219209", QDate(1965, 1, 9)},
        {Hungarian, "1965", "1950. 03. 05.", QDate(1950, 3, 5)},  // shown "1965. 01. 01"
        {Korean, "1965", "1950. 3. 5.", QDate(1950, 3, 5)},       // shown "1965. 1. 1"
        {Slovak, "1", "5. 3. 1950", QDate(1950, 3, 5)},           // shown "1. 1. 1965"
        {Arabic, "1", "5/3/1950", QDate(1950, 3, 5)},
        {UnitedStates, "1", "3/5/50", QDate(1950, 3, 5)},
        {UnitedStates, "1965", "29", QDate(2029, 1, 1)},
        // Everything selected first, as in a text field: the date typed starts
        // at the first part wherever the click landed.
        {UnitedStates, "1", "\u24B611/7/1929", QDate(1929, 11, 7)},
        {UnitedStates, "/1/", "\u24B611/7/1929", QDate(1929, 11, 7)},
        {UnitedStates, "1965", "\u24B611/7/1929", QDate(1929, 11, 7)},
        {DayNameYear, "Jan", "\u24B65 Mar 1950", QDate(1950, 3, 5)},
        {YearMonthDay, "-01-", "\u24B61950-03-05", QDate(1950, 3, 5)},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString lastName = QStringLiteral("Case") + QChar('a' + n / 26) + QChar('a' + n % 26);
        ++n;
        const QDate stored =
            storedForNewPatient(c.locale, lastName, [&](frmEdit& e) { typeDate(e, c.clickOn, c.keys); });
        EXPECT_EQ(stored.toString(Qt::ISODate).toStdString(), c.stored.toString(Qt::ISODate).toStdString())
            << c.locale.shortDatePattern.toStdString() << ": " << c.keys.toStdString();
    }
}

TEST_F(BirthDateTypingTest, ComeBackToByTheKeyboardEitherWayTheFieldStartsAtItsFirstPart) {
    // The field was left after a click on its year; Tab from the patient
    // number or Shift+Tab from Sex brings the person back, who types the date.
    const struct {
        const app::LocaleSettings& locale;
        bool back;
        QString keys;
    } cases[] = {
        {DayNameYear, true, "4 Jun 1960"},
        {DayNameYear, false, "4 Jun 1960"},
        {MonthDayYear, true, "6/4/1960"},
        {DayMonthYear, false, "04.06.1960"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString lastName = QStringLiteral("Case") + QChar('a' + n++);
        const QDate stored = storedForNewPatient(c.locale, lastName, [&](frmEdit& e) {
            QWidget* field = e.findChild<QWidget*>("dtpBirthDate");
            ASSERT_TRUE(clickAsPerson(field, whereDrawn(field, "1965")));
            if (c.back) {
                pressAsPerson(Qt::Key_Tab);
                EXPECT_EQ(testing_support::focusedName().toStdString(), "imgcboGender");
                pressAsPerson(Qt::Key_Backtab, Qt::ShiftModifier);
            } else {
                ASSERT_TRUE(clickAsPerson(e.findChild<QWidget*>("txtID")));
                pressAsPerson(Qt::Key_Tab);
                pressAsPerson(Qt::Key_Tab);
            }
            EXPECT_EQ(testing_support::focusedName().toStdString(), "dtpBirthDate");
            pressKeys(c.keys);
            pressAsPerson(Qt::Key_Tab);
        });
        EXPECT_EQ(stored.toString(Qt::ISODate).toStdString(), "1960-06-04")
            << c.locale.shortDatePattern.toStdString() << (c.back ? " Shift+Tab" : " Tab");
    }
}

// Pixels of the field drawn in a strong red.
int redPixels(QWidget* field) {
    const QImage image = field->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    return red;
}

TEST_F(BirthDateTypingTest, PartsThatMakeNoDateStayAsTypedInRedAndOkWaitsForADate) {
    useLocale(DayNameYear);
    const struct {
        QString keys;
        const char* shown;
        const char* mendOn;
        QString mend;
        QDate stored;
    } cases[] = {
        {"31 Feb 1965", "31 Feb 1965", "31", "28", QDate(1965, 2, 28)},
        {"29 Feb 1965", "29 Feb 1965", "1965", "1964", QDate(1964, 2, 29)},
        {"5 Mar 1500", "5 Mar 1500", "1500", "1950", QDate(1950, 3, 5)},
        {"0 Mar 1950", "0 Mar 1950", "0", "5", QDate(1950, 3, 5)},
        {"5 Mar 195", "5 Mar 195", "195", "1956", QDate(1956, 3, 5)},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString lastName = QStringLiteral("Case") + QChar('a' + n++);
        whenShown<frmEdit>([&](frmEdit& e) {
            typeNames(e, lastName);
            QWidget* field = e.findChild<QWidget*>("dtpBirthDate");
            auto* ok = e.findChild<QPushButton*>("cmdOK");
            EXPECT_EQ(redPixels(field), 0);
            typeDate(e, "1", c.keys);
            EXPECT_EQ(textLineOf(field)->text(), c.shown) << c.keys.toStdString();
            EXPECT_GT(redPixels(field), 20) << c.keys.toStdString();
            EXPECT_FALSE(ok->isEnabled()) << c.keys.toStdString();
            ASSERT_TRUE(clickAsPerson(ok));
            EXPECT_TRUE(e.isVisible());

            typeDate(e, c.mendOn, c.mend);
            EXPECT_EQ(redPixels(field), 0) << c.keys.toStdString();
            confirm(e);
        });
        clickToolbar("newpatient");
        EXPECT_EQ(storedBirthDate(lastName).toString(Qt::ISODate).toStdString(),
                  c.stored.toString(Qt::ISODate).toStdString())
            << c.keys.toStdString();
    }
}

TEST_F(BirthDateTypingTest, WithThePopUpKeyboardOnAClickOnTheDatesTextOpensTheDatePopUp) {
    useLocale(MonthDayYear);
    context.bShowKeyboard = true;
    // The date pop-up as the program opens it.
    app::setDatePopup([this](app::DateField* field) {
        if (!app::TouchPopupMayOpen(context, forms, QStringLiteral("frmDTPicker"))) return;
        touchui::frmDTPicker popup(context, forms, field->window());
        forms.add(&popup);
        popup.setDTPickerControl(field);
        popup.exec();
    });
    bool opened = false;
    whenShown<frmEdit>([&](frmEdit& e) {
        typeNames(e, "Popup");
        QWidget* field = e.findChild<QWidget*>("dtpBirthDate");
        whenShown<touchui::frmDTPicker>([&](touchui::frmDTPicker& popup) {
            opened = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(&popup));
            ASSERT_TRUE(clickAsPerson(popup.findChild<QPushButton*>("cmdUp(1)")));  // the day
            ASSERT_TRUE(clickAsPerson(popup.findChild<QPushButton*>("cmdClose")));
        });
        ASSERT_TRUE(clickAsPerson(field, whereDrawn(field, "/1/")));
        EXPECT_EQ(textLineOf(field)->text(), "1/2/1965") << "the pop-up's one step, and no other";
        confirm(e);
    });
    clickToolbar("newpatient");
    app::setDatePopup(nullptr);
    EXPECT_TRUE(opened);
    auto row = testing_db::rowsOf(db, "SELECT BirthDate FROM Patients WHERE Name = ?", {"Popup, Ada"});
    ASSERT_FALSE(row.isEOF());
    EXPECT_EQ(row.field("BirthDate").toDateTime().date().toString(Qt::ISODate).toStdString(), "1965-01-02");
}

TEST_F(BirthDateTypingTest, EscWhileTypingTheDateCancelsTheEditorAndStoresNothing) {
    useLocale(DayNameYear);
    QString tag = "not closed";
    whenShown<frmEdit>([&](frmEdit& e) {
        typeNames(e, "Escape");
        QWidget* field = e.findChild<QWidget*>("dtpBirthDate");
        ASSERT_TRUE(clickAsPerson(field, whereDrawn(field, "1")));
        typeAsPerson("5");
        pressAsPerson(Qt::Key_Escape);
        tag = e.isVisible() ? "still open" : e.tag();
        leave(e);
    });
    clickToolbar("newpatient");
    EXPECT_EQ(tag.toStdString(), "cancel");
    EXPECT_FALSE(storedBirthDate("Escape").isValid());
}

}  // namespace
