#pragma once

#include "database/engine/ReadResult.h"

#include <cstdint>
#include <vector>

namespace db { class Database; }

namespace patients {

// Patient Numbers are handed out from 1 upwards and kept at or below this value.
inline constexpr std::int64_t MaxPatientNumber = 999'999'999;
// The table is full at this many rows.
inline constexpr std::int64_t MaxPatientRows = 999'999'999;

struct NumberAllocation {
    bool full = false;        // the table holds MaxPatientRows rows or more
    std::int64_t number = 0;  // the new Patient Number when not full
};

// The next Patient Number from the stored numbers in ascending order: the largest
// plus 1 while that stays within MaxPatientNumber; otherwise the number after
// the unbroken run that starts at the smallest stored number.
NumberAllocation NextPatientNumber(const std::vector<std::int64_t>& ascendingNumbers);

// Reads every stored number and allocates the next. A failed read allocates
// nothing and gives the engine's error: a number worked out from part of the
// stored ones could be one a patient already has.
db::ReadResult<NumberAllocation> AllocatePatientNumber(db::Database& db);

}  // namespace patients
