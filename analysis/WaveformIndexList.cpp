#include "analysis/WaveformParameters.h"

#include "core/FixedDecimals.h"

#include <array>
#include <charconv>
#include <string>

namespace analysis {

namespace {

using Member = double PeakFeatures::*;

// One value of the stored text: a member of one peak and how it is written.
struct Listed {
    Member member;
    int peak;
    std::chars_format format;
    int precision;
};

// The stored order: each member for the first peak, then for the second; the
// noise of the first peak alone after the slews. Every value "0.000" but the
// noise, which keeps its shortest form.
constexpr std::array<Member, 18> kPairs = {
    &PeakFeatures::Index,    &PeakFeatures::Area,     &PeakFeatures::Aspect,  &PeakFeatures::USlope,
    &PeakFeatures::DSlope,   &PeakFeatures::Width,    &PeakFeatures::Height,  &PeakFeatures::Dive,
    &PeakFeatures::Path,     &PeakFeatures::MSlew,    &PeakFeatures::Slew,    &PeakFeatures::Area50,
    &PeakFeatures::Aspect50, &PeakFeatures::USlope50, &PeakFeatures::DSlope50, &PeakFeatures::Width50,
    &PeakFeatures::Height50, &PeakFeatures::Path50};

constexpr std::array<Listed, kWaveformIndexCount> listed() {
    std::array<Listed, kWaveformIndexCount> list{};
    int k = 0;
    for (Member m : kPairs) {
        list[k++] = {m, 0, std::chars_format::fixed, 3};
        list[k++] = {m, 1, std::chars_format::fixed, 3};
        if (m == &PeakFeatures::Slew) list[k++] = {&PeakFeatures::Noise, 0, std::chars_format::general, 15};
    }
    return list;
}
constexpr std::array<Listed, kWaveformIndexCount> kListed = listed();

// The "0.000" values the common way, without the general text routine.
std::optional<app::DecimalUnits> thousandthsOf(const Listed& item, double value) {
    if (item.format != std::chars_format::fixed || item.precision != 3) return std::nullopt;
    return app::DecimalUnitsOf(value, 3);
}

// std::to_chars ignores the locale and rounds the exact binary value, halves to
// even, so the stored text is the same on every computer. Values too large for
// the buffer are written "0".
std::string_view written(const PeakPair& peaks, const Listed& item, std::array<char, 400>& buffer) {
    const double value = peaks[item.peak].*item.member;
    if (const auto t = thousandthsOf(item, value)) return app::DecimalUnitsText(*t, 3, buffer);
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, item.format, item.precision);
    if (error != std::errc()) return "0";
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

}  // namespace

QString FormatIndexes(const PeakPair& peaks) {
    std::string text;
    text.reserve(kWaveformIndexCount * 10);
    std::array<char, 400> buffer;
    for (const Listed& item : kListed) {
        if (!text.empty()) text += ',';
        text += written(peaks, item, buffer);
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString FormatIndexes() { return FormatIndexes(ApplanationPeaks()); }

double StoredIndexValue(const PeakPair& peaks, int position) {
    const Listed& item = kListed[static_cast<std::size_t>(position)];
    if (const auto t = thousandthsOf(item, peaks[item.peak].*item.member)) {
        // One correctly rounded division gives the double the text reads back as.
        const double size = static_cast<double>(t->count) / 1000.0;
        return t->negative ? -size : size;
    }
    std::array<char, 400> buffer;
    const std::string_view text = written(peaks, item, buffer);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace analysis
