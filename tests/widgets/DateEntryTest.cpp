#include "core/LocaleFormats.h"
#include "widgets/DateEntry.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

app::DateEntry entryFor(const QString& pattern, const QString& separator, const QDate& holding) {
    app::DateEntry entry(app::DateLayoutFor(pattern, separator), QLocale::c());
    entry.setDate(holding);
    return entry;
}

// Types the keys into the part `first` as a person does, then leaves the part;
// the date the parts make. Every key must be taken.
QDate typed(app::DateEntry& entry, int first, const QString& keys) {
    entry.enter(first);
    for (QChar c : keys) EXPECT_TRUE(entry.type(c)) << "\"" << QString(c).toStdString() << "\" refused";
    entry.leave();
    return entry.date();
}

std::string iso(const QDate& date) { return date.toString(Qt::ISODate).toStdString(); }

}  // namespace

TEST(DateEntry, EveryLocaleReadsBackTheDatesItWrites) {
    // Single-digit parts (a day of 1 takes a second digit, so the separator
    // moves on), two-digit ones (a full part passes on, and the separator then
    // typed is said already), and years of either century.
    const QDate dates[] = {QDate(1950, 3, 5), QDate(2003, 12, 31), QDate(1961, 10, 1), QDate(1999, 1, 12)};
    const QDate holding(2222, 11, 22);
    QStringList wrong;  // one line for each date read back as another
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const app::LocaleSettings settings = app::LocaleSettingsFrom(locale);
        const app::DateLayout layout = app::DateLayoutFor(settings.shortDatePattern, settings.dateSeparator);
        for (const QDate& date : dates) {
            app::DateEntry writer(layout, locale);
            writer.setDate(date);
            const QString text = writer.text();
            app::DateEntry entry(layout, locale);
            entry.setDate(holding);
            entry.enter(0);
            int refused = 0;
            for (QChar c : text) refused += !entry.type(c);
            entry.leave();
            if (entry.date() != date || refused > 0)
                wrong << QStringLiteral("%1: \"%2\" gives %3, %4 keys refused")
                             .arg(locale.name(), text, entry.date().toString(Qt::ISODate))
                             .arg(refused);
        }
        // Between two parts stands something a person sees.
        for (int gap = 1; gap <= 2; ++gap) {
            const QString& between = layout.texts[gap];
            if (std::none_of(between.begin(), between.end(),
                             [](QChar c) { return c.category() != QChar::Other_Format; }))
                wrong << locale.name() + QStringLiteral(": nothing seen between two parts");
        }
    }
    wrong.removeDuplicates();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " wrong, among them:\n"
                                 << wrong.mid(0, 12).join('\n').toStdString();
}

TEST(DateEntry, ASeparatorIsTheLocalesTextWholeOrAnyOneMark) {
    const QDate holding(1965, 1, 1);
    const struct {
        const char* pattern;
        const char* separator;
        int first;  // the part typed into first
        const char* keys;
        QDate date;
    } cases[] = {
        {"yyyy. MM. dd", ".", 0, "1950. 03. 05", QDate(1950, 3, 5)},
        {"yyyy. MM. dd", ".", 0, "1950/3/5", QDate(1950, 3, 5)},   // another mark, once
        {"yyyy. MM. dd", ".", 0, "1950 3 5", QDate(1950, 3, 5)},
        {"d. M. yyyy", ".", 0, "1. 3. 1950", QDate(1950, 3, 1)},   // moved on by the separator
        {"d. M. yyyy", ".", 1, ". 1950", QDate(1950, 1, 1)},        // typed first: the next part
        {"d. M. yyyy", ".", 0, "1..1950", QDate(1950, 1, 1)},       // two separators, two parts on
        {"dd.MM.yyyy", ".", 0, "5-3-1950", QDate(1950, 3, 5)},
        {"yyyy'年'M'月'd'日'", "/", 0, "1950年3月5日", QDate(1950, 3, 5)},
        {"yyyy'年'M'月'd'日'", "/", 0, "1950/3/5", QDate(1950, 3, 5)},
        {"d.MM.yyyy' г'", ".", 0, "5.03.1950 г", QDate(1950, 3, 5)},
    };
    for (const auto& c : cases) {
        app::DateEntry entry = entryFor(QString::fromUtf8(c.pattern), c.separator, holding);
        EXPECT_EQ(iso(typed(entry, c.first, QString::fromUtf8(c.keys))), iso(c.date))
            << c.pattern << ": " << c.keys;
    }
}

TEST(DateEntry, ALetterThatIsNoMonthAndNoSeparatorIsRefused) {
    app::DateEntry entry = entryFor("d.MM.yyyy' г'", ".", QDate(1965, 1, 1));
    entry.enter(0);
    EXPECT_TRUE(entry.type('5'));
    EXPECT_FALSE(entry.type('x'));
    EXPECT_FALSE(entry.type(QChar(0x200F)));  // draws nothing
    EXPECT_EQ(entry.text(), "5.01.1965 г");
    EXPECT_EQ(entry.current(), 1);
}

TEST(DateEntry, AYearTypedWithTwoDigitsLiesBetween1930And2029) {
    const struct {
        const char* keys;  // into the year; "<" is Backspace
        QDate date;
    } cases[] = {
        {"50", QDate(1950, 3, 5)},   {"29", QDate(2029, 3, 5)}, {"30", QDate(1930, 3, 5)},
        {"00", QDate(2000, 3, 5)},   {"99", QDate(1999, 3, 5)}, {"1950", QDate(1950, 3, 5)},
        {"1950<<", QDate(2019, 3, 5)},
        {"195", QDate()},            {"0050", QDate()},         {"5", QDate()},  // no year of the range
    };
    for (const auto& c : cases) {
        app::DateEntry entry = entryFor("M/d/yy", "/", QDate(1965, 3, 5));
        entry.enter(2);
        for (QChar key : QString::fromLatin1(c.keys)) key == '<' ? entry.erase() : void(entry.type(key));
        EXPECT_EQ(iso(entry.date()), iso(c.date)) << c.keys << ", while typed";
        entry.leave();
        EXPECT_EQ(iso(entry.date()), iso(c.date)) << c.keys;
        if (c.date.isValid()) {
            EXPECT_EQ(entry.text().toStdString(), c.date.toString("M/d/yyyy").toStdString()) << c.keys;
        }
    }
}
