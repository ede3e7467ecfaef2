#pragma once

#include "core/OwnedPrompts.h"
#include "instrument/DeviceLinkProtocol.h"
#include "instrument/session/MeasuringSession.h"
#include "instrument/session/windows/SessionSignalWindows.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class frmPopup;
class frmViewSignal;
namespace app { class FormRegistry; class Prompts; struct AppContext; enum class MsgIcon; class WaitCursor; }
namespace db { class Database; }
namespace instrument { class SerialPort; }
namespace widgets { class Navigator; class StatusDisplay; }

// How long the panel waits; the defaults are the instrument's, tests shorten them.
struct MeasureTimings {
    instrument::LinkTimings link;
    float homeWaitSeconds = 2.0f;       // the instrument's return home after a run
    float headrestPauseSeconds = 0.5f;  // between chunks of a head-rest report
    int idleIntervalMs = 50;            // the idle poll for head-rest reports
};

// The panel of one measuring session, docked at the left of the main window's
// window area: it tests the instrument, follows its forehead rest, takes the
// readings (each in a signal window beside it), lists them per eye and saves or
// drops the session. The readings live in its MeasuringSession until Done.
class frmMeasure : public QWidget {
    Q_OBJECT
public:
    // forms: where the windows and message boxes the panel opens register themselves.
    frmMeasure(QMainWindow& main, widgets::Navigator& navigator, widgets::StatusDisplay& status, db::Database& db,
               app::AppContext& context, app::Prompts& prompts, app::FormRegistry& forms, MeasureTimings timings = {});
    ~frmMeasure() override;

    // The load steps: settings, state, patient, captions, main menu.
    void load();
    // Borrows the main window's serial port for the session; never owns it.
    void InitializeComDataXfer(instrument::SerialPort& port);
    // Opens (or closes) the port; 0 or the port's error number.
    int OpenRS232(bool open);
    bool CheckRS232();
    // The device test: alive, status with its faults, head rest; then idle.
    void Initialize();
    void SetWindowSizeAndPosition();
    void ArrangeSignalWindows(const QString& eye);
    void EnableControls(bool bEnable);
    void UnloadSignalWindows();
    // Up to count readings of the eye at the head rest.
    void TakeMeasurements(int count);
    // The main window's Print: the session print dialog on this session.
    void PrintMeasurements();

    session::MeasuringSession& measuringSession() { return session_; }
    // The session's signal windows, in the order they were loaded.
    QList<frmViewSignal*> signalWindows() const { return signalWindows_.open(); }
    QDateTime SessionDate() const { return session_.SessionDate; }

    // Session state.
    int MeasuresPerEye = 4;
    int SessionCounter = 1;
    int LeftCount = 0, RightCount = 0;
    int LeftNumber = 0, RightNumber = 0;
    QString PatientName;
    int HeadrestCode = 82;
    bool bDeviceReady = false;
    bool bIdle = true;
    bool bLeftDone = false, bRightDone = false;
    bool bIgnorePachyErrors = false;
    bool bPachyFault = false, bTonometerFault = false;
    bool bCancelRequested() const { return link_ && link_->bCancelRequested(); }
    void setCancelRequested(bool on);
    bool bTimedOut() const { return link_ && link_->bTimedOut(); }
    // The reply time-out now in force (tmrTimeOut's interval); 0 without a port.
    int replyTimeOutInterval() const { return link_ ? link_->timeOutInterval() : 0; }

    // The message for an instrument that does not answer (the openers show it too).
    static QString NotRespondingText();

    // A reading or a head-rest read is under way: the panel's controls are
    // out of use, whichever of them look it.
    bool controlsOutOfUse() const { return outOfUseSpans_ > 0; }

    // The panel's own unload: no question, the signal windows go with it.
    void unloadPanel();
    // The system asks the program to end (a logout, a shutdown). Asked while
    // the cancel question is open, it answers the question as Yes does.
    void systemEndRequested() { ++systemEndRequests_; }

signals:
    void unloaded();
    // The reading or head-rest read has ended, its effects on the controls done.
    void controlsBackInUse();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The panel's controls are out of use while one lives.
    class OutOfUseSpan {
    public:
        explicit OutOfUseSpan(frmMeasure& panel);
        ~OutOfUseSpan();
        OutOfUseSpan(const OutOfUseSpan&) = delete;
        OutOfUseSpan& operator=(const OutOfUseSpan&) = delete;

    private:
        QPointer<frmMeasure> panel_;  // the panel may be gone when the span ends
    };

    // frmMeasure.cpp
    void buildControls();
    void buildPagesArea();
    void readSettings();
    void readPatientName();
    void setStatusLabels();
    void cmdCancel_Click();
    bool cancelConfirmed();
    void unloadSteps();
    QAction* mainAction(const QString& key) const;
    QMdiArea* mdiArea() const;
    void setStatusText(const QString& text);
    void tmrStatMsg_Timer();
    // Tells the user about the port's last communication event; nothing calls it.
    void ReportCommEvent();
    bool alive(const QPointer<frmMeasure>& self) const { return !self.isNull() && !unloading_; }

    // frmMeasureDevice.cpp
    void notResponding();
    // After the message of a fault that puts the instrument out of reach.
    void instrumentLost();
    // No reading can start again, and the idle poll stays stopped: the
    // session goes on without the instrument.
    void measuringOutOfUseForGood();
    // The port can be read before an exchange starts; if not, the user is told and the instrument is
    // lost to the session (one without readings closes).
    bool portReady();
    // Tells a fault of the port or its settings, then the instrument is lost to the session.
    void linkFault(const QString& text);
    bool deviceStatus();
    void applyInitialHeadrest();
    void ReadHeadrestStatus();
    void applyHeadrestReport(int code);
    void tmrIdle_Timer();
    void startIdle();

    // frmMeasureReadings.cpp
    enum class ReadingEnd { Next, StopRun, Unloaded };
    ReadingEnd takeOneReading(int i, int count);
    bool headrestForReading();
    bool withinLimits();
    ReadingEnd awaitRecord(QByteArray& message);
    ReadingEnd readingFailed(const QString& text, app::MsgIcon icon);
    void undoCount();
    void failReading();
    ReadingEnd acceptRecord(const QByteArray& message, int i, int count);
    void finishReading(frmViewSignal* window, int i, int count);
    void endExchange(bool startIdle);

    // frmMeasureCCT.cpp
    void buildCctPage();
    enum class PachyEnd { Record, Stopped, TimedOut, Unloaded };
    void showCctGroup();
    void LoadLastValues();
    void cmdCCTMeasure_Click();
    void stopPachymeter();
    void cmdCCTEnterManually_Click();
    void takeCCTValue(const QString& avg, const QString& lowest, const QString& sd);
    int probeReadingTimeOut() const;
    void MeasureCCT();
    PachyEnd awaitPachyRecord(QByteArray& message);
    PachyEnd pachyCancelled();
    void takePachyRecord(const QByteArray& message);

    // frmMeasureResults.cpp
    void buildResultsPage();
    void buildEyeBlock(QWidget* page, const QString& eye, int captionTop, int listTop);
    QTreeWidget* buildList(QWidget* page, const QString& eye, const QString& name);
    QTreeWidget* listOf(const QString& eye) const;
    QPushButton* deleteButtonOf(const QString& eye) const;
    void addRow(const session::Reading& r);
    void list_ItemClick(const QString& eye, QTreeWidgetItem* item);
    void list_Click(const QString& eye);
    void list_MouseDown(const QString& eye);
    void m_frmPopup_PopupMeasureDelete();
    void deleteReading(const QString& eye);
    void removeReading(const QString& eye, int tag);
    static QTreeWidgetItem* rowOfTag(QTreeWidget* list, int tag);
    void afterDelete(const QString& eye);
    void cmdDone_Click();
    bool saveSession(int patientId);
    void selectRowOf(const QString& tag, const QString& eye);
    void followDone();

    QMainWindow& main_;
    widgets::Navigator& navigator_;
    widgets::StatusDisplay& status_;
    db::Database& db_;
    app::AppContext& context_;
    // Every box the session asks for is the panel's, and closes with it.
    app::OwnedPrompts prompts_;
    app::FormRegistry& forms_;
    MeasureTimings timings_;
    instrument::SerialPort* comDataXfer = nullptr;
    std::unique_ptr<instrument::DeviceLinkProtocol> link_;
    session::MeasuringSession session_;
    SessionSignalWindows signalWindows_;
    frmPopup* m_frmPopup = nullptr;
    bool ownClose_ = false;
    bool unloading_ = false;
    bool printHandedToReview_ = false;  // the saved session's review window has Print now
    bool linkLost_ = false;  // the session goes on without the instrument
    int systemEndRequests_ = 0;
    int outOfUseSpans_ = 0;

    // The pages and the measure buttons, scrolled above the Done row when the
    // panel is too short to show them whole.
    QScrollArea* scrPages = nullptr;
    QWidget* picPages = nullptr;
    QGroupBox* frameMeasResp = nullptr;
    QPushButton* cmdOneMeasure = nullptr;
    QPushButton* cmdMultiMeasure = nullptr;
    std::array<QWidget*, 2> picPanel{};
    QLabel* lblRightEye = nullptr;
    QLabel* lblLeftEye = nullptr;
    QTreeWidget* lvwNCTMeasuresRight = nullptr;
    QTreeWidget* lvwNCTMeasuresLeft = nullptr;
    QPushButton* cmdNCTMeasuresRightDelete = nullptr;
    QPushButton* cmdNCTMeasuresLeftDelete = nullptr;
    QGroupBox* fraMeasureStatus = nullptr;
    QLabel* lblEyeR = nullptr;
    QLabel* lblEyeL = nullptr;
    QLabel* lblMeasureStatusR = nullptr;
    QLabel* lblMeasureStatusL = nullptr;
    QLabel* lblHeadRestStatus = nullptr;
    QPushButton* cmdNCTMeasure = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* tmrIdle = nullptr;
    QTimer* tmrStatMsg = nullptr;
    // The corneal-thickness group, hidden while there is no pachymeter.
    QGroupBox* fraLastValues = nullptr;
    QGroupBox* fraCurrValues = nullptr;
    QGroupBox* fraEye = nullptr;
    QPushButton* cmdCCTMeasure = nullptr;
    QPushButton* cmdCCTEnterManually = nullptr;
    std::array<QRadioButton*, 2> opEye{};
    QLineEdit* txtCurrAvgLeft = nullptr;
    QLineEdit* txtCurrAvgRight = nullptr;
    QLineEdit* txtCurrLowestLeft = nullptr;
    QLineEdit* txtCurrLowestRight = nullptr;
    QLineEdit* txtCurrSDLeft = nullptr;
    QLineEdit* txtCurrSDRight = nullptr;
    QLineEdit* txtUMLeft = nullptr;
    QLineEdit* txtUMRight = nullptr;
    QList<QLabel*> cctLabels_;
    std::unique_ptr<app::WaitCursor> cctBusy_;  // the hourglass of a pachymeter reading
    QString cmdCCTMeasureTag_;  // "*" while a pachymeter reading runs (the button reads Stop)
};
