// Qt's texts and bytes in a failing check print as the text they hold, in
// every test program, without the test file including anything for it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(QtValuesPrinted, AsQuotedTextWithItsControlsEscaped) {
    const struct {
        const char* what;
        std::string printed;
        std::string expected;
    } cases[] = {
        {"a text", testing::PrintToString(QString("Ab")), R"("Ab")"},
        {"an empty text", testing::PrintToString(QString()), R"("")"},
        {"line breaks", testing::PrintToString(QString("Error.\r\n\nPlease")), R"("Error.\r\n\nPlease")"},
        {"a list of texts", testing::PrintToString(QStringList{"Ab", "Cd"}), R"({ "Ab", "Cd" })"},
        {"bytes", testing::PrintToString(QByteArray("code,62\r")), R"("code,62\r")"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.printed, c.expected) << c.what;
    // Letters beyond ASCII: the text is shown as it reads, beside its bytes.
    EXPECT_NE(testing::PrintToString(QString("Müller, Jörg")).find(R"(As Text: "Müller, Jörg")"), std::string::npos)
        << testing::PrintToString(QString("Müller, Jörg"));
}

TEST(QtValuesPrinted, AFailingCheckOnTextsShowsBoth) {
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QString("Error while accessing"), QString("ERROR: While accessing")),
                            R"("Error while accessing")");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringList{"One"}, (QStringList{"One", "Two"})), R"({ "One", "Two" })");
}
