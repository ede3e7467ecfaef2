#pragma once

#include <QDateTime>

#include <functional>
#include <memory>
#include <vector>

namespace reports { struct ReviewPrintRequest; }
namespace session { struct Reading; }

// How the windows of one subsystem open the windows of another. The main window
// implements it and hands it to every window that needs it, so no subsystem's
// windows include another subsystem's windows and the folders form no cycle.
// A subsystem that needs a new road adds it here and in frmMain.
namespace widgets {

// A stored measure shown in a signal window opened from the review window. The
// window's Previous and Next buttons are shown with the enabled states given
// and call back the review window with the window's graph mode.
struct StoredSignalRequest {
    int measureId = 0;
    int graphMode = 0;     // 0 curves, 1 deviation from the mean, 2 keratoconus probabilities
    bool readOnly = false; // the patient's group is read-only: notes and drawing properties off
    bool prevEnabled = false;
    bool nextEnabled = false;
    std::function<void(int graphMode)> showPrev;
    std::function<void(int graphMode)> showNext;
};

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
    // Opens the session print dialog on a running session's readings (the
    // right eye's list, then the left eye's) without its layout choice.
    virtual void openSessionPrintDialog(const std::vector<std::shared_ptr<session::Reading>>& readings) {
        (void)readings;
    }
    // The roads below do nothing unless the main window overrides them, so a
    // window tested without the review's roads need not provide them.

    // Enables or disables the main window's Print command (menu item and
    // toolbar button).
    virtual void enablePrint(bool enable) { (void)enable; }

    // The last instrument handshake could not set the unit code: no new
    // measuring session may start.
    virtual bool unitCodeError() const { return false; }

    // Shows a stored measure in the one signal window opened from the review
    // window (reused when it is open). False when the measure could not be
    // read: the window has then been closed again.
    virtual bool showStoredSignal(const StoredSignalRequest& request) {
        (void)request;
        return false;
    }

    // Closes the signal windows that show a measure (-1: every signal window).
    virtual void closeSignalWindows(int measureId) { (void)measureId; }
};

}  // namespace widgets
