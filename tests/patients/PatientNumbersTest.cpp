/*
 * Checks how the number for a new patient is chosen, first from plain lists of stored numbers and
 * then from the patient table, including an empty table and one that cannot be read.
 */
#include "database/engine/JetErrors.h"
#include "patients/PatientNumbers.h"
#include "tests/patients/PatientFixture.h"

using patients::NextPatientNumber;

TEST(PatientNumbers, NextNumberFollowsTheLargestOrTheRunFromTheSmallest) {
    const struct {
        std::vector<std::int64_t> stored;
        std::int64_t next;
    } cases[] = {
        {{}, 1},
        {{1, 2, 3, 7}, 8},
        {{1, 2, 3, 5, 999'999'999}, 4},
        {{2, 3, 999'999'999}, 4},
        {{999'999'999}, 1'000'000'000},
        {{-4, -3, 10}, 11},
    };
    for (const auto& c : cases) {
        const patients::NumberAllocation a = NextPatientNumber(c.stored);
        EXPECT_FALSE(a.full);
        EXPECT_EQ(a.number, c.next) << c.stored.size();
    }
}

TEST_F(PatientTest, AllocationReadsTheStoredNumbersWithAMissingOneCountedAsZero) {
    // Stored: 12, 7, 120, 5, 1234 and one without a number.
    EXPECT_EQ(patients::AllocatePatientNumber(db).value.number, 1235);
    ASSERT_EQ(db.Execute("DELETE FROM Patients"), 0);
    EXPECT_EQ(patients::AllocatePatientNumber(db).value.number, 1);
    ASSERT_EQ(db.Execute("DROP TABLE Patients"), 0);
    // Part of the numbers could give one a patient already has: a failed read
    // allocates none.
    const db::ReadResult<patients::NumberAllocation> failed = patients::AllocatePatientNumber(db);
    // The caller has to check the error first; the number is 0 here.
    EXPECT_EQ(failed.error, db::err::UnknownTable);
    EXPECT_EQ(failed.value.number, 0);
}
