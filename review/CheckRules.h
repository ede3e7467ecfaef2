#pragma once

#include "core/TypedLists.h"
#include "review/ReviewTypes.h"

#include <QDate>
#include <QString>

#include <set>

namespace review {

// What the check boxes of the list may hold in each view: one row in the
// Waveform view, four in the Overlay view, ten per eye in the Sequential view,
// any number on the History tab.
struct ViewState {
    Page page = Page::Results;
    ResultsView view = ResultsView::Waveform;
};

inline constexpr int MaxOverlayMeasures = 4;
inline constexpr int MaxSequentialPerEye = 10;
inline const QString OverlayLimitMessage = QStringLiteral("You may select up to 4 measures.");
inline const QString SequentialLimitMessage = QStringLiteral("You may select up to 10 measurements per eye.");

// The rules run on `row` after its check changed. Keeps overlay (the overlay
// order: measures in the order their checks were first seen) in step with the
// checks. refused: a limit was passed; `row` is unchecked again and warning
// holds the message to show; nothing else is to change.
struct CheckOutcome {
    bool refused = false;
    QString warning;
};
CheckOutcome ApplyCheckRules(ListRows& rows, int row, const ViewState& view, app::IntegerList& overlay);

void UncheckAllMeasures(ListRows& rows);
void CheckAllMeasures(ListRows& rows);
// Rows of eye "L" get checked = leftEye, rows of eye "R" the opposite; rows of
// any other eye are left alone.
void CheckMeasuresOfEye(ListRows& rows, bool leftEye);
// From the bottom up, the first ten rows of each eye ("R", and every other
// text counting as left) checked, the rest unchecked.
void CheckNewestTenPerEye(ListRows& rows);

// Whether a row belongs to the eye choice: "Right" takes eye "R", "Left"
// every other row, "Both" all.
bool RowMatchesEye(const ListRow& row, EyeChoice eye);
// The eye choice on the History tab: every matching row checked, the rest not.
void CheckRowsOfEyeChoice(ListRows& rows, EyeChoice eye);
// The eye choice elsewhere: the newest ten matching rows of each eye.
void CheckNewestTenOfEyeChoice(ListRows& rows, EyeChoice eye);
// The dates list: the matching rows of the selected days checked, the rest not.
void CheckRowsOfDates(ListRows& rows, const std::set<QDate>& days, EyeChoice eye);

// The state of "Select all dates": 1 all selected, 2 some, 0 none.
int SelectAllDatesState(int selected, int count);

// Whether the Measure menu's three delete items are enabled for a row.
struct DeleteItems {
    bool deleteMeasure = false;
    bool deleteSession = false;
    bool deleteBest = false;
};
DeleteItems DeleteItemsFor(bool boldRow, bool groupReadOnly);

}  // namespace review
