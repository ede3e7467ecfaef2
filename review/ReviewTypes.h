#pragma once

#include "core/LocalDateTime.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace review {

// The tabs of the review window, numbered as the tab strip counts them. The
// analysis tab is taken away when the window loads, but its page is still
// drawn by the overlay view.
enum class Page { Results = 1, History = 2, Analysis = 3 };

// The views of the Results tab.
enum class ResultsView { Waveform = 0, Overlay = 1, Sequential = 2 };

// The eye options of the History tab.
enum class EyeChoice { Right = 0, Left = 1, Both = 2 };

// One row of the measures list: the measure it stands for and its check.
struct ListRow {
    std::int32_t MeasureID = 0;
    std::int32_t MeasureNumber = 0;
    app::LocalDateTime MeasureDate;  // as stored: the local clock's date and time
    QString Eye;          // "R" or "L"
    bool Best = false;    // bold: the best measure of its session and eye
    bool Checked = false;
};

using ListRows = std::vector<ListRow>;

// The index of the row of a measure, -1 when no row carries it.
int RowOfMeasure(const ListRows& rows, std::int32_t measureId);

}  // namespace review
