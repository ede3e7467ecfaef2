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

class AnalysisPage;
class HistoryPage;
class MeasureList;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ResultsPage;
class TabStrip;
class TitleBar;
class frmPopup;
namespace app { class FormRegistry; class Prompts; struct AppContext; }
namespace db { class Database; }
namespace instrument { class SerialPort; }
namespace widgets { class Navigator; class StatusDisplay; }

// The review window: one patient's stored measures in a list with check
// boxes, the session averages and notes of the measure shown, the deletes,
// and two pages: "Results" (ResultsPage: the waveform of one measure, an
// overlay of up to four, or the sequence per eye) and "History" (HistoryPage:
// the trend of one quantity). The window checks the rows by the rules of the
// page and view in force, gathers the checked measures in its ReviewModel
// and tells the page to draw them; each page keeps its own drawing state.
class frmViewMeasurements : public QWidget {
    Q_OBJECT
public:
    // forms: where the dialogs the window opens register themselves.
    frmViewMeasurements(db::Database& db, app::AppContext& context, app::Prompts& prompts,
                        app::FormRegistry& forms, widgets::Navigator& navigator, widgets::StatusDisplay& status,
                        QWidget* parent = nullptr);
    ~frmViewMeasurements() override;

    // The window opens maximised; restored, it takes this size: the left
    // column with room for about ten rows of measures, the graph 7200 twips wide.
    QSize sizeHint() const override;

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
    const review::PlotScales& scales() const;
    const review::FittedScale& fittedScale() const;
    int WaveformMeasureID() const { return waveformMeasureId_; }
    const std::vector<analysis::CurvePoint>& MarkerPositions() const;
    const std::array<charting::MarkerPosition, charting::kWaveformParameterCount>& ParameterMarkers() const;
    const charting::WaveformParameterTable& ParameterTable() const;
    const review::GraphPreferences& preferences() const { return prefs_; }
    bool HoverShown() const;
    bool GroupReadOnly() const { return model_.patient.GroupReadOnly; }
    bool sessionAveragesEmpty() const { return sessionAveragesEmpty_; }
    QPoint selectionCentre() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Building (frmViewMeasurements.cpp).
    void buildLeftColumn();
    void buildAveragesPanel(QWidget* parent);
    void buildNotesPanel();
    void connectControls();
    void unload();
    void cmdNewMeasure_Click();
    void cmdEditAppointments_Click(int index);
    void layoutLeftColumn();

    // Session averages panel.
    void ClearSessionAverages();
    // The averages of a measure's session, or of sessionDate when measureId is negative.
    void ShowSessionAverages(int measureId, bool intelligent, const QDateTime& sessionDate);
    void fillAverageLabels(const review::SessionAveragesOfSession& averages);
    void optAverage_Click(bool intelligent);

    // The list and its rules (frmViewMeasurements_List.cpp).
    review::ViewState viewState() const;
    review::Page currentPage() const;
    review::ResultsView currentView() const;
    int currentRow() const;
    int currentMeasureID() const;
    void syncChecks();
    void ApplyCheckRules(int row);
    void ShowMeasureDetails(int row);
    void showNotes(const review::StoredMeasure& m);
    void setNoteButtons(bool enabled);
    void CheckMeasureByID(int measureId);
    void CheckLastMeasure();
    // Blue: the rows of a measure's session, or the rows of the measures given.
    void ColourSessionRows(int measureId);
    void colourRowsOfMeasures(const std::vector<std::int32_t>& measureIds);
    void ClearSessionColouring();
    void lvwMeasurements_ItemCheck(int row);
    void lvwMeasurements_ItemClick(int row);
    void lvwMeasurements_RightButton(int rowUnderPointer);
    void lvwMeasurements_MenuKey();
    void showMeasureMenu(const QPoint& at);
    void lvwMeasurements_ColumnClick(int column);
    void lvwMeasurements_DeleteKey();
    void history_RowPointed(int row);
    void history_MeasureReadOut(const review::StoredMeasure& m);

    // The pages: the checks each asks for and their redraws (frmViewMeasurements_Draw.cpp).
    void tbsGraph_Click();
    void layoutResultsPage();
    void layoutHistoryPage();
    // Lets pending events run; false when the window was closed meanwhile.
    bool letPageSettle();
    void opSignalAnalysis_Click();
    void opEye_Click();
    void lstDates_Click();
    void history_AllDatesClicked();
    void history_DrawPropertiesChosen(int lineWidth);
    // 0, or the number of the failed read it told.
    int RedrawReview();
    // Tells a failed read of the measures with the engine's number; 0 tells nothing.
    void tellFailedRead(int error);
    void DrawTrendGraph(bool resetScale);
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
    int waveformMeasureId_ = -1;
    bool redrawEnabled_ = false;
    bool suppressEyeClick_ = false;
    bool sessionAveragesEmpty_ = true;
    bool sortDescending_ = false;
    bool unloaded_ = false;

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
    HistoryPage* history_ = nullptr;
    AnalysisPage* analysis_ = nullptr;  // never offered; the overlay view draws it
};
