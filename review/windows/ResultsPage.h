#pragma once

#include "review/ReviewTypes.h"

#include <QWidget>

#include <array>
#include <cstdint>

class PictureBox;
class QFrame;
class QLabel;
class QRadioButton;
class TitleBar;
namespace db { class Database; }
namespace review { class ReviewModel; struct GraphPreferences; }

// The review window's Results page: the waveform of one measure over its
// values, the applanation curves of up to four measures over their legend,
// or a small chart per measure and eye, with the view options below. It
// draws the checked measures the window has last gathered in the model; the
// window chooses the checks when the view changes.
class ResultsPage : public QWidget {
    Q_OBJECT
public:
    ResultsPage(db::Database& db, const review::ReviewModel& model, const review::GraphPreferences& prefs,
                QWidget* parent = nullptr);

    // Without a pachymeter the CCT values go and the legend shortens.
    void load(bool noPachymeter);

    review::ResultsView currentView() const;
    // Chooses "Waveform" as code does it: viewChosen follows when the choice changes.
    void chooseWaveform();
    // Places the chart, the panel of the view and the options in the page.
    void layoutPanels();

    void DrawEmptySignalGraph();
    // One measure's waveform and values; a measure without samples changes nothing.
    // 0, or the number of the read that failed (the values emptied then).
    int DrawMeasureWaveform(int measureId);
    void DrawOverlayGraph();
    void DrawSequentialGraph(int selectedMeasureId);
    // Empties the waveform's values (the generation stays).
    void clearValues();

signals:
    void viewChosen();
    void optionsFolded();

private:
    void buildValuePanel();
    void buildOverlayPanel();
    void buildOptions();

    db::Database& db_;
    const review::ReviewModel& model_;
    const review::GraphPreferences& prefs_;
    std::array<std::int32_t, 4> OverlayColors{255, 65280, 0xFF0000, 0xFF40C0};

    PictureBox* picSignal = nullptr;
    QFrame* picSignalData = nullptr;
    std::array<QLabel*, 5> signalValues{};  // IOPcc, IOPg, CH, CRF, CCT
    std::array<QLabel*, 5> signalBanners{};
    QLabel* lblVTNGeneration = nullptr;
    QLabel* lblVTNGenerationBanner = nullptr;
    QFrame* picOverlayData = nullptr;
    std::array<QLabel*, 4> picRef{}, lblRef{};
    std::array<std::array<QLabel*, 6>, 4> overlayValues{};  // per slot: IOPcc, IOPg, CH, CRF, CCT, WS
    std::array<std::array<QLabel*, 6>, 4> overlayBanners{};
    QLabel* lblUnitsOverlay = nullptr;
    TitleBar* tbSignals = nullptr;
    std::array<QRadioButton*, 3> opSignalAnalysis{};
};
