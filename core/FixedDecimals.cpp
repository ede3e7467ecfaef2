#include "core/FixedDecimals.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace app {

namespace {

int clamped(int decimals) { return std::clamp(decimals, 0, kMaxDecimals); }

// 10^0 .. 10^20, each exact in a double.
constexpr std::array<double, kMaxDecimals + 1> kPowers = [] {
    std::array<double, kMaxDecimals + 1> p{};
    double v = 1;
    for (double& x : p) {
        x = v;
        v *= 10;
    }
    return p;
}();

// Below 2^53 every whole number is a double and a product's fraction is exact.
constexpr double kExactUnits = 9007199254740992.0;

}  // namespace

// The scaled value is split exactly into its rounded double and that rounding's
// error (a fused multiply-add), so the half-to-even decision is taken on the
// exact product, not on a product that rounding may have moved onto a half.
// Below 2^53 the distance of the product to the half above its floor is exact
// (Sterbenz), and adding the error keeps its sign.
std::optional<DecimalUnits> DecimalUnitsOf(double value, int decimals) {
    const double scale = kPowers[static_cast<std::size_t>(clamped(decimals))];
    const double size = std::fabs(value);
    const double product = size * scale;
    if (!(product < kExactUnits)) return std::nullopt;  // NaN and infinities too
    const double error = std::fma(size, scale, -product);
    const double down = std::floor(product);
    const double aboveHalf = ((product - down) - 0.5) + error;  // its sign is exact
    std::int64_t count = static_cast<std::int64_t>(down);
    if (aboveHalf > 0 || (aboveHalf == 0 && count % 2 != 0)) ++count;
    return DecimalUnits{count, std::signbit(value)};
}

std::string_view DecimalUnitsText(DecimalUnits units, int decimals, std::span<char> buffer) {
    decimals = clamped(decimals);
    char* const end = buffer.data() + buffer.size();
    char* p = end;
    std::int64_t rest = units.count;
    for (int decimal = 0; decimal < decimals; ++decimal, rest /= 10) *--p = static_cast<char>('0' + rest % 10);
    if (decimals > 0) *--p = '.';
    do {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (units.negative) *--p = '-';
    return {p, static_cast<std::size_t>(end - p)};
}

std::string_view FixedDecimalText(double value, int decimals, FixedTextBuffer& buffer) {
    decimals = clamped(decimals);
    if (const auto units = DecimalUnitsOf(value, decimals)) return DecimalUnitsText(*units, decimals, buffer);
    // Huge values, NaN and infinities: the general routine, exact as well.
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return "0";  // cannot happen: the buffer holds any double at kMaxDecimals
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

QString FixedText(double value, int decimals, QStringView separator) {
    FixedTextBuffer buffer;
    std::string_view text = FixedDecimalText(value, decimals, buffer);
    if (text.size() > 1 && text.front() == '-' && text.find_first_not_of("0.", 1) == std::string_view::npos)
        text.remove_prefix(1);
    QString result = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    if (separator != u".") result.replace(QLatin1Char('.'), separator.toString());
    return result;
}

}  // namespace app
