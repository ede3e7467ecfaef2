/*
 * Decides which rows of the measure list are checked. ApplyCheckRules runs after a single check
 * has changed: it counts the checked rows, brings the overlay order into step and reports a
 * refusal when a limit is passed. The other check functions set whole groups of rows directly and
 * do not touch the overlay list, and two small helpers work out menu and check box states.
 */
#include "review/CheckRules.h"

namespace review {

namespace {

bool inOverlay(const app::IntegerList& overlay, std::int32_t id, int* position = nullptr) {
    // IntegerList is read from 1 to Count() here, and the position handed back is the one Remove
    // is called with. It stays unset when the id is not found.
    for (int i = 1; i <= overlay.Count(); ++i)
        if (overlay.List(i) == id) {
            if (position) *position = i;
            return true;
        }
    return false;
}

}  // namespace

CheckOutcome ApplyCheckRules(ListRows& rows, int row, const ViewState& view, app::IntegerList& overlay) {
    CheckOutcome out;
    if (row < 0 || row >= static_cast<int>(rows.size())) return out;
    const bool results = view.page == Page::Results;
    // The copy is needed because the loop may already have removed or added ids by the time the
    // limit is found to be passed.
    const app::IntegerList overlayBefore = overlay;
    int first = 0, second = 0;
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        ListRow& r = rows[static_cast<size_t>(i)];
        if (!r.Checked) {
            int at = 0;
            if (inOverlay(overlay, r.MeasureID, &at)) overlay.Remove(at);
            continue;
        }
        if (!results) continue;
        if (view.view == ResultsView::Overlay) {
            // With five rows checked, the fifth one met takes first to 5, the changed row loses
            // its check and the loop ends. The value 5 is also what tells the code after the loop
            // to refuse.
            if (++first > MaxOverlayMeasures) {
                rows[static_cast<size_t>(row)].Checked = false;
                break;
            }
            if (!inOverlay(overlay, r.MeasureID)) overlay.Add(r.MeasureID);
        } else {
            // A row whose eye is neither L nor R gets no counter and so never counts towards the
            // limit.
            int* counter = r.Eye == QLatin1String("L") ? &first : r.Eye == QLatin1String("R") ? &second : nullptr;
            if (counter && ++*counter > MaxSequentialPerEye) rows[static_cast<size_t>(row)].Checked = false;
        }
    }
    if (results && view.view == ResultsView::Overlay && first > MaxOverlayMeasures) {
        // A refused check leaves the overlay order as it was.
        overlay = overlayBefore;
        out = {true, OverlayLimitMessage};
    }
    else if (results && view.view == ResultsView::Sequential &&
             (first > MaxSequentialPerEye || second > MaxSequentialPerEye))
        out = {true, SequentialLimitMessage};
    return out;
}

void UncheckAllMeasures(ListRows& rows) {
    for (auto& r : rows) r.Checked = false;
}

void CheckAllMeasures(ListRows& rows) {
    for (auto& r : rows) r.Checked = true;
}

void CheckMeasuresOfEye(ListRows& rows, bool leftEye) {
    for (auto& r : rows) {
        if (r.Eye == QLatin1String("L")) r.Checked = leftEye;
        else if (r.Eye == QLatin1String("R")) r.Checked = !leftEye;
    }
}

bool RowMatchesEye(const ListRow& row, EyeChoice eye) {
    switch (eye) {
    case EyeChoice::Both: return true;
    case EyeChoice::Right: return row.Eye == QLatin1String("R");
    case EyeChoice::Left: return row.Eye != QLatin1String("R");
    }
    return false;
}

void CheckNewestTenOfEyeChoice(ListRows& rows, EyeChoice eye) {
    int right = 0, left = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        int& count = it->Eye == QLatin1String("R") ? right : left;
        // The count goes up only for rows that get checked. With twelve R rows and the choice
        // Right, the lowest ten are checked and the upper two cleared.
        it->Checked = RowMatchesEye(*it, eye) && count < MaxSequentialPerEye;
        if (it->Checked) ++count;
    }
}

void CheckNewestTenPerEye(ListRows& rows) { CheckNewestTenOfEyeChoice(rows, EyeChoice::Both); }

void CheckRowsOfEyeChoice(ListRows& rows, EyeChoice eye) {
    for (auto& r : rows) r.Checked = RowMatchesEye(r, eye);
}

void CheckRowsOfDates(ListRows& rows, const std::set<QDate>& days, EyeChoice eye) {
    for (auto& r : rows) r.Checked = days.count(r.MeasureDate.date()) > 0 && RowMatchesEye(r, eye);
}

int SelectAllDatesState(int selected, int count) {
    // Testing count first makes an empty list give 0 and not 1, although 0 selected equals 0
    // present.
    if (count > 0 && selected == count) return 1;
    return selected > 0 ? 2 : 0;
}

DeleteItems DeleteItemsFor(bool boldRow, bool groupReadOnly) {
    if (groupReadOnly) return {};
    // The values fill deleteMeasure, deleteSession and deleteBest in that order, so a bold row
    // enables the last two and any other row only the first.
    return {!boldRow, boldRow, boldRow};
}

}  // namespace review
