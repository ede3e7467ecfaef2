#pragma once

#include "analysis/CurvePoint.h"
#include "charting/DeviationChart.h"
#include "charting/WaveformNorms.h"
#include "review/CheckRules.h"
#include "review/GraphPreferences.h"
#include "review/MeasureEdits.h"
#include "review/PlotScales.h"
#include "review/ReviewModel.h"
#include "reports/ReviewPrintRequest.h"

#include <QWidget>

#include <array>
#include <optional>

class AnalysisPage;
class MeasureList;
class PictureBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class ResultsPage;
class Shape;
class TabStrip;
class TitleBar;
class frmPopup;
namespace app { class FormRegistry; class Prompts; struct AppContext; }
namespace db { class Database; }
namespace instrument { class SerialPort; }
namespace widgets { class Navigator; class StatusDisplay; }

// The review window: one patient's stored measures in a list with check
// boxes, the session averages and notes of the measure shown, and two pages:
// "Results" (the waveform of one measure, an overlay of up to four, or the
// sequence per eye) and "History" (the trend of one quantity). The measures,
// checks and checked-measures cache live in its ReviewModel.
class frmViewMeasurements : public QWidget {
    Q_OBJECT
public:
    // forms: where the dialogs the window opens register themselves.
    frmViewMeasurements(db::Database& db, app::AppContext& context, app::Prompts& prompts,
                        app::FormRegistry& forms, widgets::Navigator& navigator, widgets::StatusDisplay& status,
                        QWidget* parent = nullptr);
    ~frmViewMeasurements() override;

    // The load of the window: graph preferences, plot list, parameter table,
    // colours, the Print command, the corneal-thickness controls hidden.
    void load();

    // Keeps the lent serial control, only to hand it on to a new session.
    void InitializeComDataXfer(instrument::SerialPort* port) { comDataXfer_ = port; }
    // The session just measured: its measures are marked in the trend graph.
    void SelectDate(const QDateTime& sessionDate);
    // Loads the patient; true when the patient has at least one measure. A
    // read of the measures that fails is told to the user, with its number,
    // and gives an empty list (false, and readFailed()).
    bool LoadMeasurements(int patientId);
    bool readFailed() const { return model_.readError != 0; }
    // Opens the report dialog on what the window shows.
    void PrintMeasurements();
    // Steps the signal window to the next or previous checked measure.
    void ShowNextSignal(int mode);
    void ShowPrevSignal(int mode);

    review::ReviewModel& model() { return model_; }
    const review::ReviewModel& model() const { return model_; }
    // What the report dialog prints from: the window as it is drawn now.
    reports::ReviewPrintRequest reportData() const;
    bool AutoScale() const { return model_.AutoScale; }
    const review::PlotScales& scales() const { return scales_; }
    const review::FittedScale& fittedScale() const { return fitted_; }
    int WaveformMeasureID() const { return waveformMeasureId_; }
    const std::vector<analysis::CurvePoint>& MarkerPositions() const { return markerPositions_; }
    const std::array<charting::MarkerPosition, charting::kWaveformParameterCount>& ParameterMarkers() const;
    const charting::WaveformParameterTable& ParameterTable() const;
    const review::GraphPreferences& preferences() const { return prefs_; }
    bool HoverShown() const { return hoverShown_; }
    bool GroupReadOnly() const { return model_.patient.GroupReadOnly; }
    bool sessionAveragesEmpty() const { return sessionAveragesEmpty_; }
    QPoint selectionCentre() const { return {selectionX_, selectionY_}; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Building (frmViewMeasurements.cpp).
    void buildLeftColumn();
    void buildAveragesPanel(QWidget* parent);
    void buildNotesPanel();
    void buildHistoryPage();
    void buildPlotPanel(QWidget* page);
    void connectControls();
    void hideThicknessControls();
    void unload();
    void cmdNewMeasure_Click();
    void cmdEditAppointments_Click(int index);
    void layoutLeftColumn();

    // Session averages panel.
    void ClearSessionAverages();
    void ShowSessionAverages(int measureId, bool intelligent, const QDateTime& sessionDate);
    void showAverages(const review::SessionAveragesOfSession& averages);
    void optAverage_Click(bool intelligent);

    // The list and its rules (frmViewMeasurements_List.cpp).
    review::ViewState viewState() const;
    review::Page currentPage() const;
    review::ResultsView currentView() const;
    review::EyeChoice eyeChoice() const;
    int currentRow() const;
    int currentMeasureID() const;
    void syncChecks();
    void ApplyCheckRules(int row);
    void ShowMeasureDetails(int row);
    void showMeasureValues(const review::StoredMeasure& m);
    void setMarkerLook(const QString& eye);
    void setNoteButtons(bool enabled);
    void CheckMeasureByID(int measureId);
    void CheckLastMeasure();
    void ColourSessionRows(int measureId);
    void colourSession(const std::vector<std::int32_t>& ids);
    void ClearSessionColouring();
    void lvwMeasurements_ItemCheck(int row);
    void lvwMeasurements_ItemClick(int row);
    void lvwMeasurements_RightButton(int rowUnderPointer);
    void lvwMeasurements_ColumnClick(int column);
    void lvwMeasurements_DeleteKey();
    void opEye_Click();
    void lstDates_Click();
    void chkSelectAllDates_Click();
    void setSelectAllDates(int state);
    void LoadSessionDates();

    // Pages, redraw and trend graph (frmViewMeasurements_Draw.cpp).
    void tbsGraph_Click();
    void layoutResultsPage();
    void layoutHistoryPage();
    void opSignalAnalysis_Click();
    void cboPlot_Click();
    void cboTime_Click();
    review::PlotAxes plotAxes() const;
    bool diurnal() const;
    void RedrawReview();
    void DrawTrendGraph(bool resetScale);
    void drawTrendFrameAndPoints(std::vector<analysis::CurvePoint>& points);
    void CheckOutOfScale(const std::vector<analysis::CurvePoint>& points);
    void SetPlotScales(bool reset);
    void ShowSelectionMarker(double x, double y);
    void tmrSelection_Timer();
    void cmdSizeScale_Click();
    void cmdDrawProperties_Click();
    void picHistory_MouseMove(int x, int y);
    void DrawMiniSignal(const QString& applanation);
    void DrawMiniWaveformScore(int measureId);
    void drawMiniScore(float ws);
    void ClearMeasureValues();

    // Deletes and the signal window (frmViewMeasurements_Deletes.cpp).
    void DeleteMeasure();
    void DeleteSession();
    void DeleteBestSignalValue();
    bool confirmDelete(const QString& question);
    void reportDeleteFailure(const review::DeleteOutcome& outcome);
    void removeDeletedRows(const std::vector<std::int32_t>& ids);
    void closeWhenEmpty();
    void OpenSignalWindow(int graphMode);

    db::Database& db_;
    app::AppContext& context_;
    app::Prompts& prompts_;
    app::FormRegistry& forms_;
    widgets::Navigator& navigator_;
    widgets::StatusDisplay& status_;
    instrument::SerialPort* comDataXfer_ = nullptr;
    review::ReviewModel model_;
    review::GraphPreferences prefs_;
    review::PlotScales scales_;
    review::FittedScale fitted_;
    QStringList plotNames_;
    std::array<int, 3> HistoryMargins{40, 11, 65};  // left, right, bottom
    std::vector<analysis::CurvePoint> markerPositions_;
    int waveformMeasureId_ = -1;
    bool redrawEnabled_ = false;
    bool suppressEyeClick_ = false;
    bool sessionAveragesEmpty_ = true;
    bool hoverShown_ = false;
    bool sortDescending_ = false;
    bool unloaded_ = false;
    int selectionX_ = 0, selectionY_ = 0;

    // Left column.
    QWidget* picSide = nullptr;
    MeasureList* lvwMeasurements = nullptr;
    QFrame* Picture1 = nullptr;
    QRadioButton* optIntelligent = nullptr;
    QRadioButton* optStraight = nullptr;
    std::array<QLabel*, 5> averagesL{}, averagesR{};  // IOPcc, IOPg, CH, CRF, WS
    TitleBar* tbNotes = nullptr;
    std::array<QLineEdit*, 4> txtAppointments{};
    std::array<QLabel*, 4> lblAppointments{};
    std::array<QPushButton*, 4> cmdEditAppointments{};
    QPushButton* cmdNewMeasure = nullptr;
    QPushButton* cmdClose = nullptr;
    frmPopup* m_frmPopup = nullptr;

    // Pages.
    TabStrip* tbsGraph = nullptr;
    ResultsPage* results_ = nullptr;
    std::array<QWidget*, 2> picGraph{};
    PictureBox* picHistory = nullptr;
    QPushButton* cmdSizeScale = nullptr;
    QPushButton* cmdDrawProperties = nullptr;
    QLabel* lblOutScale = nullptr;
    QLabel* lblPatientData = nullptr;
    Shape* shpSelection = nullptr;
    QTimer* tmrSelection = nullptr;
    QFrame* picHistoryData = nullptr;
    std::array<QLabel*, 5> historyValues{};  // IOPcc, IOPg, CH, CRF, CCT
    std::array<QLabel*, 5> historyBanners{};
    PictureBox* picHistorySignal = nullptr;
    QLabel* lblHistorySignal = nullptr;
    QLabel* lblHistorySignalWS = nullptr;
    QLabel* lblUnitsHistory = nullptr;
    TitleBar* tbPlot = nullptr;
    QComboBox* cboPlot = nullptr;
    QComboBox* cboTime = nullptr;
    QLabel* lblTime = nullptr;
    QListWidget* lstDates = nullptr;
    QLabel* lblDays = nullptr;
    QCheckBox* chkSelectAllDates = nullptr;
    std::array<QRadioButton*, 3> opEye{};
    AnalysisPage* analysis_ = nullptr;
};
