#pragma once

#include "charting/DeviationChart.h"
#include "charting/WaveformNorms.h"

#include <QWidget>

#include <array>

class PictureBox;
class QLabel;
namespace db { class Database; }
namespace review { struct GraphPreferences; }

// The review window's analysis page, which the tab strip never offers: the
// keratoconus match index and probabilities, the deviations of the waveform
// parameters and the measure's signal, drawn off screen for one measure.
// Over the deviation chart the pointer reads a parameter out.
class AnalysisPage : public QWidget {
    Q_OBJECT
public:
    AnalysisPage(db::Database& db, const review::GraphPreferences& prefs, QWidget* parent);

    // The parameters' norms and their order on the deviation chart.
    void load();
    // Draws the page for a measure; a row it cannot read leaves the charts as
    // frames. 0, or the number of the read that failed.
    int DrawAnalysisPage(int measureId);

    const charting::WaveformParameterTable& ParameterTable() const { return parameterTable_; }
    const std::array<charting::MarkerPosition, charting::kWaveformParameterCount>& ParameterMarkers() const {
        return parameterMarkers_;
    }

private:
    void picDM_MouseMove(int x, int y);

    db::Database& db_;
    const review::GraphPreferences& prefs_;
    charting::WaveformParameterTable parameterTable_{};
    charting::WaveformParameterOrder parameterOrder_{};
    std::array<charting::MarkerPosition, charting::kWaveformParameterCount> parameterMarkers_{};

    PictureBox* picKMI = nullptr;
    PictureBox* picKMP = nullptr;
    PictureBox* picDM = nullptr;
    PictureBox* picKCSignal = nullptr;
    QLabel* lblPointRefLeft = nullptr;
};
