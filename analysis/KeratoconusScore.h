#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace analysis {

// The keratoconus analysis: where one measure lies between the reference means
// of normal and of keratoconic eyes.

// The seven inputs, in this order (the order of the reference rows they meet).
enum KCFeature { kcCRF, kcP2Area, kcDSlope1, kcH2, kcWS, kcP2Area50, kcP1Area, kcFeatureCount };
using KCFeatures = std::array<double, kcFeatureCount>;

// The five classes: "Normal", "Suspect", "Mild", "Moderate", "Severe".
inline constexpr int kKCClassCount = 5;

struct KCScore {
    double MatchIndex = 0;  // KMI: about 1 for the normal means, 0 for the keratoconus means
    std::array<std::int16_t, kKCClassCount> Probabilities{};  // whole percent, summing to 100
};

KCScore CalculateKCScore(const KCFeatures& features);

// The mean over the seven features of (feature - keratoconus) / (normal - keratoconus).
double CalculateMatchIndex(const KCFeatures& features, const KCFeatures& keratoconusMeans,
                           const KCFeatures& normalMeans);

// Probability of an edge class: side "L" falls with the KMI, any other rises.
double EdgeClassProbability(double kmi, double centre, double spread, const QString& side);
// Probability of a central class: 0.5 at its centre, falling on both sides.
double CentralClassProbability(double kmi, double centre, double spread);

// The reference means of the 42 waveform parameters (IOPg, IOPcc, CRF, CH,
// aindex, ..., path21), normal eyes and keratoconic eyes.
inline constexpr int kReferenceRowCount = 42;
const std::array<double, kReferenceRowCount>& NormalReference();
const std::array<double, kReferenceRowCount>& KeratoconusReference();

}  // namespace analysis
