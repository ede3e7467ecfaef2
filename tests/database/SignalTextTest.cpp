#include "database/SignalText.h"

#include "core/NumberText.h"
#include "core/Numbers.h"

#include <QStringDecoder>
#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace {
QString joined(int count, const QString& value) { return QStringList(QList<QString>(count, value)).join(","); }
}  // namespace

TEST(ParseSignalString, ReadsExactlyFourHundredFields) {
    std::array<std::int16_t, 400> values{};
    values.fill(99);
    const struct { QString text; bool ok; } cases[] = {
        {joined(399, " 5"), false}, {joined(401, " 5"), false}, {"", false}, {joined(400, " 5"), true},
    };
    for (const auto& c : cases) {
        std::array<std::int16_t, 400> v = values;
        EXPECT_EQ(db::ParseSignalString(c.text, v), c.ok) << c.text.size();
        EXPECT_EQ(v[0], c.ok ? 5 : 99);
        EXPECT_EQ(v[399], c.ok ? 5 : 99);
    }
}

TEST(ParseSignalString, ReadsBlanksSignsAndRoundsHalvesToEven) {
    QStringList fields(400, " 0");
    fields[0] = " 12";
    fields[1] = "-7";
    fields[2] = "2.5";
    fields[3] = "3.5";
    fields[4] = "abc";
    fields[5] = " -32768";
    fields[399] = "32767";
    std::array<std::int16_t, 400> v{};
    ASSERT_TRUE(db::ParseSignalString(fields.join(","), v));
    EXPECT_EQ(v[0], 12);
    EXPECT_EQ(v[1], -7);
    EXPECT_EQ(v[2], 2);
    EXPECT_EQ(v[3], 4);
    EXPECT_EQ(v[4], 0);
    EXPECT_EQ(v[5], -32768);
    EXPECT_EQ(v[399], 32767);

    for (const char* outside : {"32768", "-32769", "1e9"}) {
        fields[7] = outside;
        std::array<std::int16_t, 400> kept{};
        kept.fill(1);
        EXPECT_FALSE(db::ParseSignalString(fields.join(","), kept)) << outside;
        EXPECT_EQ(kept[0], 1) << outside;
    }
}

namespace {
// UTF-8 as characters, a byte-order mark at the start kept as the U+FEFF it
// is (QString::fromUtf8 drops it).
QString decodedWithMarks(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}
}  // namespace

// A byte-order mark is no blank: a field that starts with one starts with no
// number, wherever the field stands.
TEST(ParseSignalBytes, ReadsAFieldThatStartsWithAByteOrderMarkAsZero) {
    const struct { int field; const char* bytes; int value; } cases[] = {
        {0, "\xef\xbb\xbf 703", 0},
        {0, "\xef\xbb\xbf" "703", 0},
        {0, " \xef\xbb\xbf" "703", 0},
        {0, " 703\xef\xbb\xbf", 703},
        {0, "-\xef\xbb\xbf" "7", 0},
        {5, "\xef\xbb\xbf 703", 0},
        {399, "\xef\xbb\xbf-12", 0},
        {5, "12\xef\xbb\xbf" "3", 12},
    };
    for (const auto& c : cases) {
        QList<QByteArray> fields(400, " 9");
        fields[c.field] = c.bytes;
        const QByteArray text = fields.join(',');
        std::array<std::int16_t, 400> bytes{}, string{};
        ASSERT_TRUE(db::ParseSignalBytes(text, bytes)) << c.bytes;
        EXPECT_EQ(bytes[static_cast<std::size_t>(c.field)], c.value) << c.field << " " << c.bytes;
        EXPECT_EQ(bytes[c.field == 0 ? 1 : 0], 9) << c.bytes;
        // The same text held as characters, the mark as U+FEFF.
        ASSERT_TRUE(db::ParseSignalString(decodedWithMarks(text), string)) << c.bytes;
        EXPECT_EQ(string, bytes) << c.bytes;
    }
}

namespace {
// The format read the plain way: the text split at every comma, each of the
// 400 fields read as its leading number and rounded, halves to even.
QString textOf(const QString& field) { return field; }
QString textOf(const QByteArray& field) { return decodedWithMarks(field); }

template <typename Text>
bool readPlainly(const Text& text, std::array<std::int16_t, 400>& values) {
    const auto fields = text.split(',');
    if (fields.size() != 400) return false;
    std::array<std::int16_t, 400> parsed{};
    for (qsizetype k = 0; k < fields.size(); ++k) {
        const std::int64_t v = app::RoundHalfEven(app::ParseLeadingNumber(textOf(fields[k])));
        if (v < INT16_MIN || v > INT16_MAX) return false;
        parsed[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(v);
    }
    values = parsed;
    return true;
}

// Fields as the file stores them, their edges, the other number forms and
// what is no number at all, bytes that are not UTF-8 and byte-order marks
// among them.
const char* const kOddFields[] = {
    " 32767", "-32768", "32768", "-32769", " 99999", "999999", "1000000", "000000000000012", "0000000",
    " -0", "-", " ", "", "2.5", "3.5", "-2.5", "-3.5", "0.49999999", ".5", "5.", "-.5", "1e2", "1E-1", "1d2",
    "1e", "1e+", "1e99999", "1e-99999", "+5", "--5", "-+5", "- 5", "1 2", "\t7", "7\t", "7 ", " 7x", "x7",
    "\r\n8", "\xc3\xa9" "5", "5\xc3", "\xff", "4\x80" "1", "12345678901234567890", "3.2767e4", "32767.5",
    "-32768.5", "32766.5", "1..2", "e5", ".", "-.", "6-", "\xef\xbb\xbf" "5", "\xef\xbb\xbf -5", "5\xef\xbb\xbf",
};

QByteArray storedField(std::mt19937& rng) {
    const int v = static_cast<int>(rng() % 65536) - 32768;
    return (v >= 0 && rng() % 4 != 0 ? " " : "") + QByteArray::number(v);
}

QByteArray oddField(std::mt19937& rng) {
    const auto pick = [&](unsigned n) { return static_cast<int>(rng() % n); };
    switch (pick(3)) {
    case 0: return kOddFields[pick(std::size(kOddFields))];
    case 1: {
        QByteArray field(" -0123456789");
        field.truncate(pick(static_cast<unsigned>(field.size()) + 1));
        return field.right(pick(8));
    }
    default: {
        static const char alphabet[] = "0123456789 -+.eEdD\t\r\nx\xc3\xa9\x80";
        QByteArray field;
        for (int n = pick(9); n > 0; --n) field += alphabet[pick(sizeof alphabet - 1)];
        if (pick(6) == 0) field += '\0';
        return field;
    }
    }
}

// 400 fields most of the time, a few of them odd (all of them, now and then);
// sometimes a comma too many or too few, or one byte of the text changed,
// added or taken away.
QByteArray randomText(std::mt19937& rng) {
    QList<QByteArray> fields;
    const int count = rng() % 10 == 0 ? 398 + static_cast<int>(rng() % 5) : 400;
    const unsigned odd = rng() % 20 == 0 ? 1 : 1 + rng() % 200;  // one field in so many
    for (int k = 0; k < count; ++k) fields << (rng() % odd == 0 ? oddField(rng) : storedField(rng));
    QByteArray text = fields.join(',');
    if (rng() % 5 == 0 && !text.isEmpty()) {
        const qsizetype at = static_cast<qsizetype>(rng() % static_cast<unsigned>(text.size()));
        const char byte = ",- 9.\xc3"[rng() % 6];
        switch (rng() % 3) {
        case 0: text[at] = byte; break;
        case 1: text.insert(at, byte); break;
        default: text.remove(at, 1); break;
        }
    }
    return text;
}
}  // namespace

TEST(ParseSignalBytes, ReadsEveryTextAsThePlainReadingOfTheFormatDoes) {
    std::mt19937 rng(20240601);
    int accepted = 0;
    for (int run = 0; run < 5000; ++run) {
        const QByteArray text = randomText(rng);
        std::array<std::int16_t, 400> expected{}, bytes{}, string{};
        expected.fill(77);
        bytes.fill(77);
        string.fill(77);
        const bool ok = readPlainly(text, expected);
        ASSERT_EQ(db::ParseSignalBytes(text, bytes), ok) << text.toStdString();
        ASSERT_EQ(bytes, expected) << text.toStdString();
        const QString asString = decodedWithMarks(text);
        std::array<std::int16_t, 400> expectedOfString{};
        expectedOfString.fill(77);
        ASSERT_EQ(db::ParseSignalString(asString, string), readPlainly(asString, expectedOfString))
            << text.toStdString();
        ASSERT_EQ(string, expectedOfString) << text.toStdString();
        accepted += ok;
    }
    // Both ways through the reading are taken often enough to mean something.
    EXPECT_GT(accepted, 500);
    EXPECT_LT(accepted, 4500);
}
