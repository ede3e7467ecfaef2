#include "analysis/KeratoconusScore.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace analysis;

namespace {

// The seven reference rows the score reads, in feature order.
KCFeatures referenceFeatures(const std::array<double, kReferenceRowCount>& table) {
    const int rows[] = {3, 8, 13, 18, 28, 30, 7};
    KCFeatures f{};
    for (int i = 0; i < kcFeatureCount; ++i) f[i] = table[rows[i] - 1];
    return f;
}

// Features lying the fraction kmi of the way from the keratoconus to the normal means.
KCFeatures featuresAt(double kmi) {
    const KCFeatures normal = referenceFeatures(NormalReference());
    const KCFeatures kc = referenceFeatures(KeratoconusReference());
    KCFeatures f{};
    for (int i = 0; i < kcFeatureCount; ++i) f[i] = kc[i] + kmi * (normal[i] - kc[i]);
    return f;
}

}  // namespace

TEST(KeratoconusScore, ReferenceMeansGiveTheEndsOfTheScale) {
    EXPECT_EQ(CalculateKCScore(referenceFeatures(NormalReference())).MatchIndex, 1.0);
    EXPECT_EQ(CalculateKCScore(referenceFeatures(KeratoconusReference())).MatchIndex, 0.0);
    // The rows the score reads: CRF, p2area, dslope1, h2, WS, p2area1, p1area.
    const KCFeatures normal = referenceFeatures(NormalReference());
    EXPECT_EQ(normal[kcCRF], 10.3505);
    EXPECT_EQ(normal[kcP2Area], 2848.6998);
    EXPECT_EQ(normal[kcDSlope1], 33.3935);
    EXPECT_EQ(normal[kcH2], 398.4462);
    EXPECT_EQ(normal[kcWS], 7.7146);
    EXPECT_EQ(normal[kcP2Area50], 1223.4175);
    EXPECT_EQ(normal[kcP1Area], 4384.8493);
    const KCFeatures keratoconus = referenceFeatures(KeratoconusReference());
    EXPECT_EQ(keratoconus, (KCFeatures{6.783, 1326.3117, 18.5114, 189.5435, 2.9664, 542.2792, 1952.3248}));
}

TEST(KeratoconusScore, ClassPercentagesSumToAHundredWithTheLeadingClassCorrected) {
    const struct { double kmi; std::array<std::int16_t, 5> pct; } cases[] = {
        {1.0, {81, 17, 2, 0, 0}},   // 82 + 17 + 2 = 101: "Normal" gives one back
        {0.0, {0, 8, 57, 32, 3}},   // 99: "Mild" takes the missing one
        {0.5, {10, 66, 23, 1, 0}},
        {-1.0, {0, 0, 0, 0, 100}},
        {2.0, {100, 0, 0, 0, 0}},
        // Two classes tie for the largest: the first in class order takes the step.
        {0.3358, {4, 45, 46, 5, 0}},   // 4, 46, 46, 5, 0 add up to 101: "Suspect" gives one
        {-0.344, {0, 1, 16, 42, 41}},  // 0, 1, 16, 41, 41 add up to 99: "Moderate" takes it
    };
    for (auto c : cases) {
        const KCScore score = CalculateKCScore(featuresAt(c.kmi));
        EXPECT_NEAR(score.MatchIndex, c.kmi, 1e-12) << c.kmi;
        EXPECT_EQ(score.Probabilities, c.pct) << "KMI " << c.kmi;
    }
    for (double kmi = -3.0; kmi <= 3.0; kmi += 0.01) {
        const KCScore score = CalculateKCScore(featuresAt(kmi));
        EXPECT_EQ(std::accumulate(score.Probabilities.begin(), score.Probabilities.end(), 0), 100) << kmi;
        for (std::int16_t p : score.Probabilities) EXPECT_GE(p, 0) << kmi;
    }
}

TEST(KeratoconusScore, ClassProbabilitiesFollowTheErfApproximation) {
    EXPECT_EQ(CentralClassProbability(0.55244, 0.55244, 0.35374), 0.5);
    EXPECT_EQ(EdgeClassProbability(1.0, 1.0, 0.33626, "R"), 0.5);
    // One spread above the centre: Phi(1) = 0.8413 (the approximation is good to 1e-3).
    EXPECT_NEAR(EdgeClassProbability(1.33626, 1.0, 0.33626, "R"), 0.8413, 1e-3);
    EXPECT_NEAR(EdgeClassProbability(1.33626, 1.0, 0.33626, "L"), 1 - 0.8413, 1e-3);
    EXPECT_NEAR(EdgeClassProbability(0.66374, 1.0, 0.33626, "R"), 1 - 0.8413, 1e-3);
    EXPECT_NEAR(CentralClassProbability(0.55244 + 0.35374, 0.55244, 0.35374), 0.5 - 0.6827 / 2, 1e-3);
    // The approximation itself, with pi taken as 3.1415927, to the last digits.
    EXPECT_NEAR(CentralClassProbability(0.55244 + 0.35374, 0.55244, 0.35374), 0.1586161113675834, 1e-14);
    EXPECT_NEAR(EdgeClassProbability(1.33626, 1.0, 0.33626, "R"), 0.8413838886324166, 1e-14);
    EXPECT_NEAR(EdgeClassProbability(-1.0, -0.44815, 0.22532, "L"), 0.9929563251969717, 1e-14);
}
