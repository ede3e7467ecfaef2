#include "analysis/WaveformParameters.h"

#include <array>
#include <charconv>

namespace analysis {

namespace {

using Member = double PeakFeatures::*;

// The stored order: each member for the first peak, then for the second; the
// noise of the first peak alone after the slews.
constexpr std::array<Member, 18> kPairs = {
    &PeakFeatures::Index,    &PeakFeatures::Area,     &PeakFeatures::Aspect,  &PeakFeatures::USlope,
    &PeakFeatures::DSlope,   &PeakFeatures::Width,    &PeakFeatures::Height,  &PeakFeatures::Dive,
    &PeakFeatures::Path,     &PeakFeatures::MSlew,    &PeakFeatures::Slew,    &PeakFeatures::Area50,
    &PeakFeatures::Aspect50, &PeakFeatures::USlope50, &PeakFeatures::DSlope50, &PeakFeatures::Width50,
    &PeakFeatures::Height50, &PeakFeatures::Path50};

// std::to_chars ignores the locale and rounds the exact binary value, halves to
// even, so the stored text is the same on every computer.
void append(QString& text, double value, std::chars_format format, int precision) {
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (!text.isEmpty()) text += QLatin1Char(',');
    text += error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QStringLiteral("0");
}

}  // namespace

QString FormatIndexes(const PeakPair& peaks) {
    QString text;
    for (Member m : kPairs) {
        append(text, peaks[0].*m, std::chars_format::fixed, 3);
        append(text, peaks[1].*m, std::chars_format::fixed, 3);
        if (m == &PeakFeatures::Slew) append(text, peaks[0].Noise, std::chars_format::general, 15);
    }
    return text;
}

QString FormatIndexes() { return FormatIndexes(ApplanationPeaks()); }

}  // namespace analysis
