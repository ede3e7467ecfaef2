#pragma once

#include "review/ReviewTypes.h"

namespace review {

// Stepping a signal window through the checked rows of the list. From the row
// `start`, the next (or previous) checked row, wrapping round the list; the
// walk ends back at start when no other row is checked.
int NextCheckedRow(const ListRows& rows, int start);
int PrevCheckedRow(const ListRows& rows, int start);

// The signal window's Previous and Next buttons for a row: Previous is off on
// the first checked row of the list, Next on the last, so stepping never wraps
// by the buttons.
struct SteppingButtons {
    bool prevEnabled = true;
    bool nextEnabled = true;
};
SteppingButtons SteppingButtonsFor(const ListRows& rows, int row);

}  // namespace review
