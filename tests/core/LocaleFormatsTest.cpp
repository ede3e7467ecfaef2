/*
 * Checks how regional settings turn into the program's date, time and number formats, and that
 * stored numbers are read without them. A LocaleTest installs its settings through use, either
 * built by custom or taken from a QLocale, and the functions under test then draw on that source.
 * Patterns pass from Qt's tokens to the program's tokens and from there into FormatDate. The
 * NumberText and TextRoutines tests need no installed settings.
 */
#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "core/NumberText.h"
#include "core/TextRoutines.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Installs the given regional settings for one test; the machine's own locale
// never reaches these tests.
class LocaleTest : public ::testing::Test {
protected:
    // The source is shared by the whole process, so it is reset after each test; otherwise the
    // next one would run with these settings.
    void TearDown() override { app::resetLocaleSource(); }
    // The lambda holds its own copy, so the settings passed in may go out of scope, and changes
    // made to them after this call have no effect.
    void use(const app::LocaleSettings& settings) {
        app::setLocaleSource([settings] { return settings; });
    }
    void use(const char* qtLocaleName) { use(app::LocaleSettingsFrom(QLocale(qtLocaleName))); }
};

app::LocaleSettings custom(const char* date, const char* time, const char* dateSep,
                           const char* timeSep, const char* decimal = ".",
                           const char* monetary = ".") {
    app::LocaleSettings s;
    s.shortDatePattern = date;
    s.timePattern = time;
    s.dateSeparator = dateSep;
    s.timeSeparator = timeSep;
    s.decimalSeparator = decimal;
    s.monetaryDecimalSeparator = monetary;
    // With a decimal comma the list separator has to be another mark, or "1,5" could be read as
    // two entries.
    s.listSeparator = QString(decimal) == "," ? ";" : ",";
    return s;
}

}  // namespace

TEST(PatternFromQt, TranslatesQtTokensToTheProgramsTokens) {
    const struct { const char* qt; const char* program; } cases[] = {
        {"h:mm:ss AP t", "h:mm:ss tt"}, {"HH:mm:ss t", "HH:mm:ss"},  {"h:mm:ss", "H:mm:ss"},
        {"hh:mm ap", "hh:mm tt"},       {"H:mm:ss.zzz", "H:mm:ss"},   {"M/d/yy", "M/d/yy"},
        {"dd.MM.y", "dd.MM.yyyy"},      {"yyyy'年'M'月'd'日'", "yyyy'年'M'月'd'日'"},
        {"AP h:mm", "tt h:mm"},
    };
    // Qt's "h" counts to 24 unless the pattern has AP, so "h:mm:ss" becomes "H:mm:ss" while
    // "h:mm:ss AP" keeps its "h". The zone and the milliseconds are dropped, a lone "y" becomes
    // "yyyy", and quoted text stays as it is.
    for (const auto& c : cases)
        EXPECT_EQ(app::PatternFromQt(QString::fromUtf8(c.qt)), QString::fromUtf8(c.program)) << c.qt;
}

TEST_F(LocaleTest, PatternsAndSeparatorsOfSeveralLocales) {
    const struct {
        const char* locale;
        const char* decimal;
        const char* list;
        const char* shortTime;  // only ":ss" goes, so a pattern without ":" keeps its seconds
        int lcid;
    } cases[] = {
        {"en_US", ".", ",", "h:mm ampm", 1033},
        {"de_DE", ",", ";", "hh:mm", 1031},
        {"fr_FR", ",", ";", "hh:mm", 1036},
        {"ja_JP", ".", ",", "h時mm分ss秒", 1041},
    };
    for (const auto& c : cases) {
        use(c.locale);
        EXPECT_EQ(app::GetDecimalSeparator(), QString(c.decimal)) << c.locale;
        EXPECT_EQ(app::GetListSeparator(), QString(c.list)) << c.locale;
        EXPECT_EQ(app::GetUserDefaultLCID(), c.lcid) << c.locale;
        // The hour is written in small letters for both clocks; only "ampm" marks the 12-hour one,
        // so "HH:mm:ss" gives "hh:mm".
        EXPECT_EQ(app::GetShortTimePattern(), QString::fromUtf8(c.shortTime)) << c.locale;
        QString pattern, separator;
        app::GetShortDatePatternAndSeparator(pattern, separator);
        EXPECT_EQ(pattern, app::GetShortDatePattern());
        EXPECT_TRUE(pattern.contains(separator)) << c.locale;
        EXPECT_EQ(app::GetLocaleString(0, app::LocaleSetting::ListSeparator), QString(c.list));
    }
    use("de_DE");
    EXPECT_EQ(app::GetShortDatePattern(), "dd.MM.yyyy");
    EXPECT_EQ(app::GetShortTimePattern(), "hh:mm");
    // An unknown setting number gives an empty text.
    EXPECT_EQ(app::GetLocaleString(0, 9999), "");
}

// Where the locale shortens the year, the short date writes it in full all the
// same; only the list form writes two digits. Marks that draw nothing are left
// out.
TEST_F(LocaleTest, TheShortDateWritesTheYearInFullAndTheListFormInTwoDigits) {
    const struct {
        const char* locale;
        const char* pattern;
        const char* listPattern;
        const char* general;  // 7 November 1929 in the general date form
    } cases[] = {
        {"en_US", "M/d/yyyy", "m/d/yy", "11/7/1929"},          {"de_DE", "dd.MM.yyyy", "dd.mm.yy", "07.11.1929"},
        {"ko_KR", "yyyy. M. d", "yy. m. d", "1929. 11. 7"}, {"it_IT", "dd/MM/yyyy", "dd/mm/yy", "07/11/1929"},
        {"es_ES", "d/M/yyyy", "d/m/yy", "7/11/1929"},          {"hu_HU", "yyyy. MM. dd", "yy. mm. dd", "1929. 11. 07"},
        {"fr_FR", "dd/MM/yyyy", "dd/mm/yy", "07/11/1929"},
        // Without the right-to-left marks before each "/", which in a line read
        // from left to right would put the year before the day.
        {"ar_SA", "d/M/yyyy", "d/m/yy", "7/11/1929"},
    };
    for (const auto& c : cases) {
        use(c.locale);
        EXPECT_EQ(app::GetShortDatePattern().toStdString(), c.pattern) << c.locale;
        EXPECT_EQ(app::GetLocaleString(0, app::LocaleSetting::ShortDatePattern).toStdString(), c.pattern) << c.locale;
        // The list form also writes the month in small letters: "yyyy. M. d" becomes "yy. m. d".
        EXPECT_EQ(app::GetShortDatePatternYY().toStdString(), c.listPattern) << c.locale;
        // An empty pattern asks for the general form, which leaves out the time at midnight, so
        // the date stands alone.
        EXPECT_EQ(app::FormatDate(QDateTime(QDate(1929, 11, 7), QTime(0, 0)), {}).toStdString(), c.general)
            << c.locale;
    }
}

TEST_F(LocaleTest, TheDateSeparatorIsAMarkThatIsSeen) {
    use("ar_SA");  // its short date puts a right-to-left mark before each "/"
    QString pattern, separator;
    app::GetShortDatePatternAndSeparator(pattern, separator);
    EXPECT_EQ(separator, "/");
    const QString shown = app::FormatDate(QDateTime(QDate(1950, 3, 5), QTime(0, 0)), pattern);
    // Any right-to-left marks (U+200F) are taken out first, so the check is on the digits and
    // slashes alone.
    EXPECT_EQ(QString(shown).remove(QChar(0x200F)), "5/3/1950") << shown.toStdString();
}

TEST_F(LocaleTest, PatternTransformations) {
    use(custom("M/d/yyyy", "h:mm:ss tt", "/", ":"));
    EXPECT_EQ(app::GetShortDatePattern(), "M/d/yyyy");
    EXPECT_EQ(app::GetShortDatePatternYY(), "m/d/yy");
    EXPECT_EQ(app::GetShortTimePattern(), "h:mm ampm");
    use(custom("dd.MM.yyyy", "HH:mm:ss", ".", ":"));
    EXPECT_EQ(app::GetShortDatePatternYY(), "dd.mm.yy");
    EXPECT_EQ(app::GetShortTimePattern(), "hh:mm");
}

TEST_F(LocaleTest, DecimalSeparatorIsADotWhenEitherSeparatorIsOne) {
    // The number separator is a comma and the monetary one a dot, and the dot wins. Only when both
    // are commas, as below, is the result a comma.
    use(custom("d/M/yyyy", "HH:mm:ss", "/", ":", ",", "."));
    EXPECT_EQ(app::GetDecimalSeparator(), ".");
    use(custom("d/M/yyyy", "HH:mm:ss", "/", ":", ",", ","));
    EXPECT_EQ(app::GetDecimalSeparator(), ",");
}

TEST(NumberText, LeadingNumbersAreReadWithADotWhateverTheLocale) {
    const struct { const char* text; double value; } cases[] = {
        {"36.5", 36.5}, {"36,5", 36.0}, {" 1 2.5", 12.5}, {"abc", 0},   {"", 0},
        {"-3", -3},     {"+4", 4},      {"1.5.6", 1.5},   {".5", 0.5},  {"5.", 5},
        {"1e3", 1000},  {"2E-2", 0.02}, {"1e", 1},        {"7days", 7}, {"-", 0},
        {"\t9\n", 9},   {"1D2", 100},     {"1e-999", 0},
    };
    // Reading stops at the first character that does not fit: "36,5" gives 36 and "1.5.6" gives
    // 1.5. Blanks between digits are skipped, "D" marks an exponent like "E", and an exponent
    // without digits is ignored, so "1e" is 1.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(app::ParseLeadingNumber(c.text), c.value) << c.text;
    // A number too large becomes infinity with its sign, while one too small, "1e-999" above,
    // becomes 0.
    EXPECT_EQ(app::ParseLeadingNumber("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(app::ParseLeadingNumber("-1e999"), -std::numeric_limits<double>::infinity());
}

TEST(NumberText, ValSingleTakesTheFirstCommaAsDecimalPoint) {
    const struct { const char* text; float value; } cases[] = {
        {"36,5", 36.5f}, {"36.5", 36.5f}, {"abc", 0.0f}, {"1,234,5", 1.234f}, {" 1 2.5", 12.5f},
    };
    // Only the first comma turns into a dot: "1,234,5" becomes "1.234,5", and reading ends at the
    // second comma with 1.234.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(app::ValSingle(c.text), c.value) << c.text;
    EXPECT_EQ(app::CommaToDot("1,5,6"), "1.5,6");
    EXPECT_EQ(app::CommaToDot("12"), "12");
}

TEST(NumberText, StoredNumbersNeverGoThroughTheLocale) {
    // Under this default a locale-aware reading could take the dot in "12.5" for a grouping mark.
    // The default is process-wide, hence the return to the C locale at the end.
    QLocale::setDefault(QLocale("de_DE"));  // "." groups thousands there
    const struct { const char* separator; const char* text; double value; bool ok; } cases[] = {
        {",", "12.5", 12.5, true},  {",", "0.125", 0.125, true}, {".", "12.5", 12.5, true},
        {",", "12,5", 12.5, true},  {",", " 7 ", 7, true},       {",", "", 0, false},
        {",", "abc", 0, false},     {".", "1,234", 0, false},    {",", "1.234.5", 0, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected result, so the check passes only if the function
        // really sets it.
        bool ok = !c.ok;
        // With "," as separator both "12,5" and "12.5" are read, but with "." the comma in "1,234"
        // makes the text fail. A failed text gives 0.
        EXPECT_DOUBLE_EQ(app::ToDoubleWithSeparator(c.separator, c.text, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_DOUBLE_EQ(app::ToDoubleWithSeparatorIfNotDot(c.separator, c.text), c.value) << c.text;
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(LocaleTest, FormatDateUSWritesMonthFirstWithSlashes) {
    const QDateTime lastSecond(QDate(2017, 12, 31), QTime(23, 59, 59));
    const QDateTime morning(QDate(2024, 3, 5), QTime(7, 4, 9));
    const struct { const char* dateSep; const char* timeSep; const char* last; const char* am; } cases[] = {
        {"/", ":", "12/31/2017 23:59:59", "03/05/2024 07:04:09"},
        {".", ":", "12/31/2017 23:59:59", "03/05/2024 07:04:09"},
        {"-", ":", "12/31/2017 23:59:59", "03/05/2024 07:04:09"},
        {" ", ":", "12 31 2017 23:59:59", "03 05 2024 07:04:09"},  // kept as the locale has it
        {"/", ".", "12/31/2017 23.59.59", "03/05/2024 07.04.09"},
    };
    for (const auto& c : cases) {
        use(custom("M/d/yyyy", "H:mm:ss", c.dateSep, c.timeSep));
        // The order, the two-digit fields and the 24-hour clock are fixed whatever the patterns
        // say. "." and "-" between date parts become "/", a blank stays, and the time separator is
        // the locale's own.
        EXPECT_EQ(app::FormatDateUS(lastSecond), c.last) << c.dateSep << c.timeSep;
        EXPECT_EQ(app::FormatDateUS(morning), c.am) << c.dateSep << c.timeSep;
    }
}

TEST_F(LocaleTest, FormatDateUnderstandsTheProgramsTokens) {
    app::LocaleSettings s = custom("dd.MM.yyyy", "HH:mm:ss", ".", ":");
    s.amDesignator = "vorm.";
    s.pmDesignator = "nachm.";
    s.locale = QLocale("de_DE");
    use(s);
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(15, 4, 9));
    // "mm" means minutes after an hour and the month otherwise; "nn" is always minutes. "/" stands
    // for the locale's date separator, here ".", while quotes and a backslash keep text literal.
    // Tokens may be in capitals.
    const struct { const char* pattern; const char* text; } cases[] = {
        {"dd/mm/yyyy", "05.03.2024"},      {"d/m/yy", "5.3.24"},
        {"hh:mm", "15:04"},                {"h:mm ampm", "3:04 nachm."},
        {"HH:MM:SS", "15:04:09"},          {"hh:nn", "15:04"},
        {"mmmm", "März"},                  {"dddd", "Dienstag"},
        {"'Date' d.m.yyyy", "Date 5.3.2024"}, {"\\d", "d"},
        {"", "05.03.2024 15:04:09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::FormatDate(afternoon, c.pattern), QString::fromUtf8(c.text)) << c.pattern;
    EXPECT_EQ(app::FormatDate(QDateTime(QDate(2024, 3, 5), QTime(0, 0)), ""), "05.03.2024");
    // On the 12-hour clock the hour 0 is shown as 12.
    EXPECT_EQ(app::FormatDate(QDateTime(QDate(2024, 3, 5), QTime(0, 30)), "h:mm ampm"), "12:30 vorm.");
}

TEST(TextRoutines, SplitTrimReplaceTextAndIsEmptyText) {
    // Pieces before a separator are trimmed, but the last one keeps its blanks. An empty text
    // still gives one empty piece, and empty pieces in between are kept.
    EXPECT_EQ(app::SplitTrim(" a , b , c ", ","), (QStringList{"a", "b", " c "}));
    EXPECT_EQ(app::SplitTrim("", ","), QStringList{""});
    EXPECT_EQ(app::SplitTrim("1.5;;2", ";"), (QStringList{"1.5", "", "2"}));
    EXPECT_EQ(app::SplitTrim("a<>b", "<>"), (QStringList{"a", "b"}));
    // The replacement comes before the text searched for, and the search ignores case. An empty
    // search text, as below, changes nothing.
    EXPECT_EQ(app::ReplaceText("ab-Ab-AB-aB", "x", "AB"), "x-x-x-x");
    EXPECT_EQ(app::ReplaceText("say \"hi\"", "-", "\""), "say -hi-");
    EXPECT_EQ(app::ReplaceText("abc", "x", ""), "abc");
    EXPECT_FALSE(app::IsEmptyText(" "));
    EXPECT_TRUE(app::IsEmptyText(""));
}
