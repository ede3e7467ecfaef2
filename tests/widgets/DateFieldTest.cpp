/*
 * Checks the date field against locale settings supplied by the test instead of the machine's own.
 * The settings source is shared by the whole program, so each test sets it before it makes a
 * field. The last test types each date back with keys, to show that what the field writes it can
 * also read.
 */
#include "core/LocaleFormats.h"
#include "tests/support/PersonClick.h"
#include "tests/support/PersonKeys.h"
#include "widgets/DateField.h"

#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Declared before a field, it is also destroyed after it, so the field lives entirely under these
// settings.
struct LocaleFromTest {
    LocaleFromTest(const QString& pattern, const QString& separator) {
        // The strings are captured by value because the source is called after this constructor
        // has returned. Everything but the pattern and separator comes from the C locale, hence
        // the English month names.
        app::setLocaleSource([pattern, separator] {
            app::LocaleSettings s = app::LocaleSettingsFrom(QLocale::c());
            s.shortDatePattern = pattern;
            s.dateSeparator = separator;
            return s;
        });
    }
    ~LocaleFromTest() { app::resetLocaleSource(); }
};

}  // namespace

TEST(DateField, WritesTheDateInTheLocalesOrderWithTheWholeYear) {
    // The last three patterns cannot be used as they stand and all give the same day, short month
    // and year.
    const struct {
        const char* pattern;
        const char* separator;
        const char* shown;
    } cases[] = {
        {"M/d/yyyy", "/", "3/5/1950"},
        {"dd.MM.yyyy", ".", "05.03.1950"},
        {"yyyy-MM-dd", "-", "1950-03-05"},
        {"d/M/yy", ".", "5.3.1950"},           // "/" stands for the separator; the year keeps its century
        {"d MMMM yyyy", "/", "5 March 1950"},
        {"yyyy'年'M'月'd'日'", "/", "1950年3月5日"},
        {"dddd, MMMM d, yyyy", "/", "5 Mar 1950"},  // a day's name: the plain layout instead
        {"M/d", "/", "5 Mar 1950"},                  // no year
        {"", "/", "5 Mar 1950"},
    };
    for (const auto& c : cases) {
        LocaleFromTest locale(QString::fromUtf8(c.pattern), QString::fromLatin1(c.separator));
        app::DateField field;
        // The range is set first, since setDate refuses a date outside it.
        field.setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
        field.setDate(QDate(1950, 3, 5));
        EXPECT_EQ(field.text().toStdString(), c.shown) << c.pattern;
        EXPECT_EQ(field.date(), QDate(1950, 3, 5));
    }
}

TEST(DateField, RefusesADateOutsideItsRangeAndKeepsItsOwn) {
    LocaleFromTest locale("M/d/yyyy", "/");
    app::DateField field;
    field.setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    field.setDate(QDate(1965, 1, 1));
    // One day before the range starts. The date is dropped and not moved to the nearest end, which
    // would give 1/1/1601.
    field.setDate(QDate(1600, 12, 31));
    EXPECT_EQ(field.date(), QDate(1965, 1, 1));
    EXPECT_EQ(field.text(), "1/1/1965");
}

TEST(DateField, InEachLocaleOfTheProgramADateTypedAsTheFieldWritesItIsTheDateItHolds) {
    const QDate dates[] = {QDate(1950, 3, 5), QDate(2003, 12, 31), QDate(1961, 10, 1)};
    for (const QLocale& locale : app::KnownLocales()) {
        app::setLocaleSource([locale] { return app::LocaleSettingsFrom(locale); });
        QWidget window;
        auto* before = new QLineEdit(&window);  // Tab comes to the field from here
        auto* field = new app::DateField(&window);
        before->setGeometry(10, 10, 150, 24);
        field->setGeometry(10, 44, 150, 24);
        window.show();
        // Keys go to the active window, so typing has to wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (const QDate& date : dates) {
            field->setDate(date);
            const QString shown = field->text();
            // Differs from each of the dates in year, month and day, so a part that the typing
            // fails to change shows up in the result.
            field->setDate(QDate(2222, 11, 22));
            // Starting from the other box makes the Tab enter the field afresh for each date.
            ASSERT_TRUE(testing_support::clickAsPerson(before));
            testing_support::pressAsPerson(Qt::Key_Tab);
            testing_support::typeAsPerson(shown);
            // Ends the typing as a person would, before the date is read.
            testing_support::pressAsPerson(Qt::Key_Tab);
            EXPECT_EQ(field->date().toString(Qt::ISODate).toStdString(), date.toString(Qt::ISODate).toStdString())
                << locale.name().toStdString() << " typed \"" << shown.toStdString() << "\"";
        }
    }
    app::resetLocaleSource();
}
