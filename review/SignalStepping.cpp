/*
 * Finds neighbouring checked rows by walking the list as a ring, and derives the button states
 * from its first and last checked row.
 */
#include "review/SignalStepping.h"

namespace review {

namespace {

int walk(const ListRows& rows, int start, int direction) {
    const int n = static_cast<int>(rows.size());
    // Catches the empty list too, where the remainder below would divide by zero.
    if (start < 0 || start >= n) return start;
    int i = start;
    do {
        // Adding n keeps the remainder from going negative: from row 0 of 4 backwards, (0 - 1 + 4)
        // % 4 is 3.
        i = (i + direction + n) % n;
    } while (i != start && !rows[static_cast<size_t>(i)].Checked);
    return i;
}

}  // namespace

int NextCheckedRow(const ListRows& rows, int start) { return walk(rows, start, 1); }
int PrevCheckedRow(const ListRows& rows, int start) { return walk(rows, start, -1); }

SteppingButtons SteppingButtonsFor(const ListRows& rows, int row) {
    SteppingButtons b;
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[static_cast<size_t>(i)].Checked) {
            if (first < 0) first = i;
            last = i;
        }
    // With a single checked row, first and last are the same and both buttons are off for it.
    if (first >= 0) b.prevEnabled = row != first;
    b.nextEnabled = row != last;
    return b;
}

}  // namespace review
