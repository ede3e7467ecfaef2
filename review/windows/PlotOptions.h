#pragma once

#include "review/PlotScales.h"
#include "review/ReviewTypes.h"
#include "widgets/SelectionByKeys.h"

#include <QDate>
#include <QListWidget>
#include <QObject>
#include <QStringList>

#include <array>
#include <set>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QWidget;
class TitleBar;
namespace app { struct AppContext; }
namespace db { class Database; }
namespace review { class ReviewModel; }

// The History page's folding "Plot Options" panel: the quantity plotted, the
// time axis (by date or diurnal), the days of a diurnal plot and the eye. It
// tells the window what was chosen; the page reads the plot's axes from it.
class PlotOptions : public QObject {
    Q_OBJECT
public:
    // Builds the panel's bar and controls as children of page.
    PlotOptions(QWidget* page, db::Database& db, review::ReviewModel& model, app::AppContext& context);

    TitleBar* bar() const { return tbPlot; }
    // The plots offered, none chosen.
    void load(const QStringList& plots);
    void choosePlot(int index);
    QString plotName() const;
    // The axes of the plot chosen, from the shared settings; none before a choice.
    review::PlotAxes plotAxes() const;

    void chooseByDate();
    bool diurnal() const;
    // Whether the time choice is offered (the plot's X is time), and the days picked.
    bool daysOffered() const;
    std::set<QDate> chosenDays() const;
    int chosenDayCount() const;
    int dayCount() const;
    // 0 none, 1 all, 2 some of the days picked; a change runs the box's click.
    void setSelectAllDates(int state);

    void chooseBothEyes();
    void enableEyeChoice(bool enabled);
    review::EyeChoice eyeChoice() const;

signals:
    // The trend is to be drawn again (with the default scales when resetScale).
    void plotChanged(bool resetScale);
    void eyeChosen();
    void daysChosen();
    // The "Select all dates" box was clicked or set.
    void allDatesClicked();
    void optionsFolded();
    // The days of the patient's sessions could not be read (the engine's number).
    void readFailed(int error);

private:
    void build(QWidget* page);
    void connectControls();
    void cboPlot_Click();
    void cboTime_Click();
    void chkSelectAllDates_Click();
    void enableDays(bool enabled);
    void LoadSessionDates();

    db::Database& db_;
    review::ReviewModel& model_;
    app::AppContext& context_;
    TitleBar* tbPlot = nullptr;
    QComboBox* cboPlot = nullptr;
    QComboBox* cboTime = nullptr;
    QLabel* lblTime = nullptr;
    // A day chosen or cleared with the keys counts as a click on the list.
    app::SelectionByKeys<QListWidget>* lstDates = nullptr;
    QLabel* lblDays = nullptr;
    QCheckBox* chkSelectAllDates = nullptr;
    std::array<QRadioButton*, 3> opEye{};
};
