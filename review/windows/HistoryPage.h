#pragma once

#include "analysis/CurvePoint.h"
#include "review/PlotScales.h"
#include "review/ReviewTypes.h"
#include "reports/ReviewPrintRequest.h"

#include <QWidget>

#include <array>
#include <vector>

class PictureBox;
class PlotOptions;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class Shape;
namespace app { class FormRegistry; class Prompts; struct AppContext; }
namespace db { class Database; }
namespace review { class ReviewModel; struct GraphPreferences; struct StoredMeasure; }

// The review window's History page: the trend of one quantity over the
// checked measures, its scales, the marker of the measure shown and the
// read-out under the pointer, over the values and small signal of that
// measure, and the plot options (quantity, time, days, eye). The window
// decides the checks from the eye and the days chosen in the options, gathers
// the checked measures in the model and tells the page to draw them.
class HistoryPage : public QWidget {
    Q_OBJECT
public:
    HistoryPage(db::Database& db, review::ReviewModel& model, const review::GraphPreferences& prefs,
                app::AppContext& context, app::Prompts& prompts, app::FormRegistry& forms, QWidget* parent = nullptr);

    // The plots offered, none chosen; without a pachymeter the CCT value goes.
    void load(const QStringList& plots, bool noPachymeter);
    // Set by the window's first resize; the small signal waits for it.
    void enableRedraw() { redrawEnabled_ = true; }
    // The window's unload stops the selection marker.
    void stopSelectionMarker();
    // Places the graph, the values panel and the options in the page.
    void layoutPanels();
    // The plot, time, days and eye chosen under the graph.
    PlotOptions& options() const { return *options_; }

    void setPatientText(const QString& text);

    // The trend graph of the checked measures the window has just gathered:
    // scales renewed; drawn and checked for points out of scale when `shown`.
    void redrawTrend(bool shown);
    void DrawTrendGraph(bool resetScale);
    void SetPlotScales(bool reset);
    // Switches between the set scales and those fitted to every point.
    void cmdSizeScale_Click();
    // The values of a measure in the panel and the marker's look for its eye.
    void showMeasureValues(const review::StoredMeasure& m);
    // The marker on a measure's point and its small signal and WS.
    void markMeasure(const review::StoredMeasure& m);
    void clearMeasureValues();
    reports::HistoryView reportView() const;

    const review::PlotScales& scales() const { return scales_; }
    const review::FittedScale& fittedScale() const { return fitted_; }
    const std::vector<analysis::CurvePoint>& MarkerPositions() const { return markerPositions_; }
    bool HoverShown() const { return hoverShown_; }
    // A read for the read-out of the measure under the pointer failed: the
    // read-out is emptied and the failure told once for that measure, since a
    // pointer resting on its marker moves again and again.
    void readOutFailed(int error, std::int32_t measureId);
    QPoint selectionCentre() const { return {selectionX_, selectionY_}; }

signals:
    // The trend is to be drawn again (with the default scales when resetScale).
    void plotChanged(bool resetScale);
    // The user's line width and scales for the graph were chosen.
    void drawPropertiesChosen(int lineWidth);
    // The pointer rests on the marker of the row; then the read-out of the
    // measure it shows (a marker whose measure is gone shows the one before).
    void rowPointed(int row);
    void measureReadOut(const review::StoredMeasure& m);

private:
    void buildGraph();
    void buildValuePanel();
    void connectControls();
    void sizeOutOfScaleNote();
    void drawTrendFrameAndPoints(std::vector<analysis::CurvePoint>& points);
    void CheckOutOfScale(const std::vector<analysis::CurvePoint>& points);
    void cmdDrawProperties_Click();
    void ShowSelectionMarker(double x, double y);
    void tmrSelection_Timer();
    void picHistory_MouseMove(int x, int y);
    void setMarkerLook(const QString& eye);
    // The small signal of an applanation text; the WS gauge of a stored
    // measure (read afresh) or of a WS value.
    void DrawMiniSignal(const QByteArray& applanation);
    void DrawMiniWaveformScore(int measureId);
    void drawMiniScoreOfValue(float ws);

    db::Database& db_;
    review::ReviewModel& model_;
    const review::GraphPreferences& prefs_;
    app::AppContext& context_;
    app::Prompts& prompts_;
    app::FormRegistry& forms_;
    review::PlotScales scales_;
    review::FittedScale fitted_;
    std::array<int, 3> HistoryMargins{40, 11, 65};  // left, right, bottom
    std::vector<analysis::CurvePoint> markerPositions_;
    std::int32_t readOutFailedFor_ = 0;  // the measure whose failed read-out was told; 0: none
    bool redrawEnabled_ = false;
    bool hoverShown_ = false;
    int selectionX_ = 0, selectionY_ = 0;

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
    PlotOptions* options_ = nullptr;
};
