#pragma once

#include <QDateTime>

namespace reports { struct ReviewPrintRequest; }

// How the windows of one subsystem open the windows of another. The main window
// implements it and hands it to every window that needs it, so no subsystem's
// windows include another subsystem's windows and the folders form no cycle.
// A subsystem that needs a new road adds it here and in frmMain.
namespace widgets {

// The modes the patient list is shown in.
enum class PatientListMode {
    Measure,      // pick the patient to measure (or Quick Measure)
    Open,         // pick the patient whose review window opens
    QuickSave,    // pick the patient a quick session is filed under
};

class Navigator {
public:
    virtual ~Navigator() = default;

    // Shows the patient list in a mode; returns the chosen patient's ID, 0 when
    // none was chosen (cancelled, or the quick-measure choice in Measure mode).
    virtual int choosePatient(PatientListMode mode) = 0;

    // Opens the measuring panel for a patient (0: a quick session).
    virtual void openMeasuringPanel(int patientId) = 0;

    // Opens the review window on a patient's measures, with the session of
    // sessionDate selected (an invalid date selects none).
    virtual void openReview(int patientId, const QDateTime& sessionDate) = 0;

    // Closes every child window of the main window's window area.
    virtual void closeAllChildWindows() = 0;

    // Enables or disables the main window's commands that wait while a
    // measuring session runs.
    virtual void enableMainMenu(bool enable) = 0;

    // Shows the instrument's cleaning dialog modally over the main window's
    // serial port; returns when it has closed. Nothing where no instrument is
    // wired (test doubles of the other roads).
    virtual void openCleaningDialog() {}

    // Opens the report print dialog on what the review window shows; returns
    // whether a report was printed. Navigators without printing print nothing.
    virtual bool openReportPrintDialog(const reports::ReviewPrintRequest&) { return false; }
};

}  // namespace widgets
