#pragma once

#include <QDateTime>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Database;
}

namespace testing_db {

// Sessions whose two kinds of averages can or cannot be computed, with the IA_
// and SA_ fields their best row is to carry written out. Each mode writes
// exactly when it can be computed; a field it does not write keeps 0.
struct AverageCase {
    const char* name;
    // WS and IOPcc of each measure (no IOPcc: an empty value); the first scores best.
    std::vector<std::pair<double, std::optional<double>>> measures;
    std::array<float, 5> intelligent;  // IA_WS, IA_IOPCC, IA_IOPG, IA_CH, IA_CRF
    std::array<float, 5> straight;     // SA_WS, SA_IOPCC, SA_IOPG, SA_CH, SA_CRF
};

// The rows count from the best WS 7 down; IOPg is IOPcc + 1, CH 10, CRF 11.
inline const AverageCase kAverageCases[] = {
    // WS 7, 6.5 within one point; WS 5 only in the straight averages.
    {"both kinds", {{7.0, 15.0}, {6.5, 16.0}, {5.0, 20.0}},
     {6.75f, 15.5f, 16.5f, 10.0f, 11.0f}, {6.1666665f, 17.0f, 18.0f, 10.0f, 11.0f}},
    // The empty IOPcc lies below the intelligent window: only the straight ones fail.
    {"only the straight ones fail", {{7.0, 15.0}, {6.5, 16.0}, {3.0, std::nullopt}},
     {6.75f, 15.5f, 16.5f, 10.0f, 11.0f}, {0, 0, 0, 0, 0}},
    // The empty IOPcc lies within it: both fail.
    {"both fail", {{7.0, 15.0}, {6.8, std::nullopt}}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
};

// Adds the case's measures as one right-eye session at `when`, none marked best,
// with stored signals too short to be scored again (so each keeps its WS), and
// returns the first (the best) measure's key.
int addAverageCase(db::Database& db, int patientId, const QDateTime& when, const AverageCase& c);

// Expects the best row to carry the case's averages, field by field.
void expectAverages(db::Database& db, int bestId, const AverageCase& c);

}  // namespace testing_db
