#include "database/SignalText.h"

#include <QStringList>
#include <gtest/gtest.h>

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
