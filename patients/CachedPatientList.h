#pragma once

#include "patients/PatientListQuery.h"

#include <vector>

namespace patients {

// The patient list's rows as last fetched, kept for the whole run: the main
// window owns the one instance, hands it to the list window and empties it at
// shutdown after the list window has gone. Empty while nothing is cached.
class CachedPatientList {
public:
    bool isEmpty() const { return rows_.empty(); }
    void clear() { rows_.clear(); rows_.shrink_to_fit(); }
    // Empties the cache for a list read again at once, which then reuses the
    // memory of the last list rather than asking the system for new pages.
    void clearKeepingRoom() { rows_.clear(); }
    const std::vector<PatientRow>& rows() const { return rows_; }
    std::vector<PatientRow>& rows() { return rows_; }

private:
    std::vector<PatientRow> rows_;
};

}  // namespace patients
