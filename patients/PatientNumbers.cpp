/*
 * Finds the ID for a new patient: one above the highest, or the first gap once the highest has
 * reached MaxPatientNumber.
 */
#include "patients/PatientNumbers.h"

#include "database/engine/Database.h"
#include "database/engine/Statement.h"

namespace patients {

// numbers must be ascending, since the last entry is taken as the highest.
NumberAllocation NextPatientNumber(const std::vector<std::int64_t>& numbers) {
    NumberAllocation result;
    if (static_cast<std::int64_t>(numbers.size()) >= MaxPatientRows) {
        result.full = true;
        return result;
    }
    const std::int64_t last = numbers.empty() ? 0 : numbers.back();
    if (last + 1 <= MaxPatientNumber) {
        result.number = last + 1;
        return result;
    }
    std::int64_t current = numbers.front();
    // With 1, 2, 4 and the top number in use, the run stops at 2 and gives 3.
    for (size_t i = 1; i < numbers.size() && numbers[i] == current + 1; ++i) current = numbers[i];
    result.number = current + 1;
    return result;
}

db::ReadResult<NumberAllocation> AllocatePatientNumber(db::Database& db) {
    std::vector<std::int64_t> numbers;
    // A missing number sorts first and counts as 0, as the row's empty field reads.
    db::Statement st(db, QStringLiteral("SELECT ID FROM Patients ORDER BY ID"));
    while (st.next()) numbers.push_back(st.value(0).toLongLong());
    // A list cut short by an error could yield a number already in use.
    if (st.error() != 0) return db::ResultOf(st, NumberAllocation{});
    return {NextPatientNumber(numbers), 0, {}};
}

}  // namespace patients
