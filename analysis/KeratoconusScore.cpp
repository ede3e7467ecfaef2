/*
 * Turns seven waveform features into whole-percent probabilities for five classes. The features
 * are first reduced to one number, the match index, by placing each between its keratoconus and
 * normal reference mean. That index is then held against a normal distribution per class, the two
 * outer classes taking a cumulative share and the inner ones a tail. The five raw values do not
 * add up to one, so they are scaled by their total, rounded and nudged until they sum to 100.
 */
#include "analysis/KeratoconusScore.h"

#include "core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {

namespace {

// Reference rows (1-based) that meet the seven features, in feature order.
constexpr std::array<int, kcFeatureCount> kFeatureRows = {3, 8, 13, 18, 28, 30, 7};

// A class as a normal distribution along the match index: centre is its mean, spread its standard
// deviation.
struct KCClass {
    double centre;
    double spread;
};
// The order must stay that of the class names, centres falling: CalculateKCScore treats the first
// and last entries as the open-ended ones.
constexpr std::array<KCClass, kKCClassCount> kClasses = {{
    {1.0, 0.33626}, {0.55244, 0.35374}, {0.09799, 0.38826}, {-0.21217, 0.28597}, {-0.44815, 0.22532},
}};

// Rows count from 1, hence the - 1: the first feature uses row 3, element 2, which is 10.3505 in
// the normal table and 6.783 in the keratoconus one.
KCFeatures selectRows(const std::array<double, kReferenceRowCount>& table) {
    KCFeatures selected{};
    for (int i = 0; i < kcFeatureCount; ++i) selected[i] = table[kFeatureRows[i] - 1];
    return selected;
}

// Squaring z loses its sign, so s is the same on both sides of the centre; z travels along for
// callers that need the side.
struct ErfApproximation {
    double s;  // about abs(erf(z))
    double z;
};

// The closed-form approximation of erf the scores were calibrated with.
ErfApproximation approximateErf(double kmi, double centre, double spread) {
    const double pi = 3.1415927;
    const double a = (pi - 3.0) * -8.0 / (pi * 3.0 * (pi - 4.0));
    const double z = (kmi - centre) / (std::sqrt(2.0) * spread);
    const double z2 = z * z;
    const double r = (a * z2 + 4.0 / pi) / (1.0 + a * z2);
    return {std::sqrt(1.0 - std::exp(-z2 * r)), z};
}

// Clamped before narrowing, so a value beyond 16 bits saturates instead of wrapping.
std::int16_t toPercent(double value) {
    const std::int64_t p = app::RoundHalfEven(value);
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(p, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

// Rounding may leave the sum one or two off 100; the first largest class takes
// the difference, one point at a time.
void correctToHundred(std::array<std::int16_t, kKCClassCount>& pct) {
    // Ends because each pass brings the sum one nearer to 100: 82, 17, 2, 0, 0 sums to 101 and
    // becomes 81, 17, 2, 0, 0.
    for (;;) {
        int sum = 0;
        for (std::int16_t p : pct) sum += p;
        if (sum == 100) return;
        auto largest = std::max_element(pct.begin(), pct.end());  // first of equal maxima
        *largest = static_cast<std::int16_t>(*largest + (sum > 100 ? -1 : 1));
    }
}

}  // namespace

// Both reference tables must keep the same row order, since kFeatureRows picks from them by
// position.
const std::array<double, kReferenceRowCount>& NormalReference() {
    static const std::array<double, kReferenceRowCount> table = {
        14.8888, 15.3039, 10.3505, 10.5456, 9.2228,  9.4447,  4384.8493, 2848.6998, 23.7488,
        23.5347, 91.2572, 111.3935, 33.3935, 30.6376, 21.4187, 18.2536,  495.8696,  398.4462,
        419.707, 310.5061, 22.8397, 26.061,  147.799, 167.3995, 91.4043,  111.2955,  1.2757,
        7.7146,  1868.86, 1223.4175, 32.6136, 33.6316, 85.366,  90.323,   53.8804,   52.1507,
        10.689,  8.7033,  330.6196, 265.677, 33.0574, 36.317};
    return table;
}

const std::array<double, kReferenceRowCount>& KeratoconusReference() {
    static const std::array<double, kReferenceRowCount> table = {
        9.39,     13.0327,  6.783,    8.2876,   5.6373,  6.2897,  1952.3248, 1326.3117, 11.9305,
        12.0282,  41.6888,  48.5846,  18.5114,  17.6993, 23.2502, 20.7655,   236.8214,  189.5435,
        191.9674, 147.9759, 29.8978,  32.7061,  79.9927, 89.0691, 48.8385,   57.6048,   2.0991,
        2.9664,   793.883,  542.2792, 18.6825,  18.0456, 44.2376, 45.3703,   33.7066,   29.6159,
        10.7545,  9.3224,   157.881,  126.3624, 41.2379, 43.0106};
    return table;
}

double CalculateMatchIndex(const KCFeatures& features, const KCFeatures& keratoconusMeans,
                           const KCFeatures& normalMeans) {
    // Dividing by the signed gap makes features that rise and features that fall with the disease
    // count alike. The result is not limited to 0..1, and a feature whose two means were equal
    // would divide by zero.
    double sum = 0;
    for (int i = 0; i < kcFeatureCount; ++i)
        sum += (features[i] - keratoconusMeans[i]) / (normalMeans[i] - keratoconusMeans[i]);
    return sum / static_cast<double>(kcFeatureCount);
}

double EdgeClassProbability(double kmi, double centre, double spread, const QString& side) {
    const ErfApproximation e = approximateErf(kmi, centre, spread);
    // Puts the sign of z back, making h the share of the distribution below kmi: 0.5 at the
    // centre, towards 1 above it.
    const double h = e.z > 0 ? 0.5 + e.s / 2.0 : 0.5 - e.s / 2.0;
    return side == QLatin1String("L") ? 1.0 - h : h;
}

double CentralClassProbability(double kmi, double centre, double spread) {
    return 0.5 - approximateErf(kmi, centre, spread).s / 2.0;
}

KCScore CalculateKCScore(const KCFeatures& features) {
    KCScore score;
    score.MatchIndex =
        CalculateMatchIndex(features, selectRows(KeratoconusReference()), selectRows(NormalReference()));
    std::array<double, kKCClassCount> p{};
    // The open side keeps extreme eyes in the outer classes: an index far above 1 still counts as
    // normal, one far below the last centre as severe.
    for (int j = 0; j < kKCClassCount; ++j) {
        const KCClass& c = kClasses[j];
        if (j == 0) p[j] = EdgeClassProbability(score.MatchIndex, c.centre, c.spread, QStringLiteral("R"));
        else if (j == kKCClassCount - 1)
            p[j] = EdgeClassProbability(score.MatchIndex, c.centre, c.spread, QStringLiteral("L"));
        else p[j] = CentralClassProbability(score.MatchIndex, c.centre, c.spread);
    }
    // With the normal means as input the index is 1 and the raw values are about 0.5, 0.103,
    // 0.010, 0 and 0; over their total of 0.613 they give 82, 17, 2, 0 and 0 percent before
    // correction.
    double total = 0;
    for (double v : p) total += v;
    for (int j = 0; j < kKCClassCount; ++j) score.Probabilities[j] = toPercent(p[j] / total * 100.0);
    correctToHundred(score.Probabilities);
    return score;
}

}  // namespace analysis
