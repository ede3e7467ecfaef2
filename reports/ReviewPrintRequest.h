#pragma once

#include "analysis/MeasureSummary.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace reports {

// What the review window shows, which chooses the report.
enum class ReviewView { Waveform, Overlay, Sequential, History, Analysis };

// The columns of the review window's measure list, which the print dialog's
// list repeats: the row's text, then its sub-items. "#" holds a two-digit
// number beside its check box, and together they fit either list with its
// vertical scroll bar.
struct MeasureListColumn {
    const char* header;
    int width;  // twips
};
inline constexpr std::array<MeasureListColumn, 3> MeasureListColumns{{{"#", 630}, {"Measure Date", 2100}, {"Eye", 585}}};

// One row of the review window's measure list as the print dialog copies it.
struct MeasureListRow {
    QString text;            // the measure number
    std::int32_t tag = 0;    // MeasureID
    bool bold = false;       // best measure of its session and eye
    QStringList subItems;    // date and time, eye
    bool checked = false;
    bool selected = false;
};

// The trend graph as the review window last drew it.
struct HistoryView {
    QString plotName;        // the section of "Settings.ini" naming X and Y
    int timeMode = 0;        // 0 "By Date", 1 "Diurnal"
    QDate FirstDate, LastDate;
    bool AutoScale = false;
    bool outOfScaleShown = false;  // the review window shows its out-of-scale note
};

// Everything the report print dialog needs of the review window, handed over
// when it opens, so the reports never reach into the window's controls.
struct ReviewPrintRequest {
    std::int32_t PatientID = 0;
    ReviewView view = ReviewView::Waveform;
    std::vector<MeasureListRow> rows;
    std::vector<analysis::MeasureSummary> CheckedMeasures;
    int checkedReadError = 0;  // the engine's number when the read of CheckedMeasures failed
    std::vector<std::int32_t> ColorList;  // overlay order of MeasureIDs
    bool ShowIntelligentAvg = true;
    HistoryView history;
};

// The reports that print from the checked measures the review window drew.
inline bool PrintsCheckedMeasures(ReviewView view) {
    return view == ReviewView::Overlay || view == ReviewView::Sequential || view == ReviewView::History;
}

// The reports that print per checked row of the dialog's own list.
inline bool OffersMeasureList(ReviewView view) {
    return view == ReviewView::Waveform || view == ReviewView::Analysis;
}

}  // namespace reports
