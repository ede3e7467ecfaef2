#pragma once

#include "statistics/HistogramDrawing.h"

#include <QWidget>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace app { struct AppContext; }
namespace db { class Database; }

namespace statistics {

// The picture box of the histogram: draws the stored bins, no query.
class HistogramView : public QWidget {
    Q_OBJECT
public:
    explicit HistogramView(QWidget* parent = nullptr);
    void setData(std::vector<int> bins, int top, HistogramLooks looks);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<int> bins_;
    int top_ = 0;
    HistogramLooks looks_;
};

// How one result of the best measures is spread over the database: filtered by
// group, sex and race, a bar per whole number and the average, deviation,
// minimum and maximum. A child window of the main window without a close box;
// Close (or Esc) unloads it and it says so through `unloaded`.
class frmViewStatistics : public QWidget {
    Q_OBJECT
public:
    // context: the settings files; its "Preferences.ini" holds "LastGroup" and
    // the trend graph's colours, which the histogram takes.
    frmViewStatistics(db::Database& db, const app::AppContext& context, QWidget* parent = nullptr);
    static constexpr int kMinimumHeightTwips = 6495;

    // The size of the design (the graph 7000 x 6000 twips beside the options,
    // Close at its place under the range options), and the least that keeps
    // the options whole beside a narrower graph.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Fills the lists; the first activation computes.
    void load();
    void CalculateStatistics();
    const std::vector<double>& quantityValues() const { return values_; }
    const std::vector<int>& binCounts() const { return bins_; }

signals:
    void unloaded();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void LoadStatisticsSettings();
    // Closes the view's child window (or the view itself outside one).
    void closeView();
    void announceUnload();
    void ShowSummary();
    void cboGroups_Click();
    void fillGroups();
    void fillRaces();

    db::Database& db_;
    const app::AppContext& context_;
    QString preferencesPath_;
    QWidget* picOptions = nullptr;
    QComboBox* cboGroups = nullptr;
    QComboBox* cboSex = nullptr;
    QComboBox* cboRaces = nullptr;
    QComboBox* cboGraph = nullptr;
    QLabel* lblAvg = nullptr;
    QLabel* lblStdDev = nullptr;
    QLabel* lblMin = nullptr;
    QLabel* lblMax = nullptr;
    std::array<QRadioButton*, 2> opRange{};
    QPushButton* cmdClose = nullptr;
    HistogramView* picGraph = nullptr;
    HistogramLooks looks_;
    std::vector<double> values_;
    std::vector<int> bins_;
    int top_ = 0;
    int LastGroupIndex = 0;
    bool bActivated = false;
    bool unloadAnnounced_ = false;
};

}  // namespace statistics
