#pragma once

#include "widgets/TagDialog.h"

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
namespace app {
struct AppContext;
class FormRegistry;
}  // namespace app

namespace charting {

// "Add Plot": one quantity for each axis of a new trend-graph plot. A pair whose
// axes are the same quantity, or that an existing plot option already shows,
// cannot be taken. Nothing is written here: after OK (tag() empty) the opener
// reads chosenX() and chosenY(); Cancel, Escape and any other close give "cancel".
class frmPlot : public app::TagDialog {
    Q_OBJECT
public:
    // ctx: the plot options already stored and whether the pachymeter is used;
    // forms: the registry of the loaded windows the dialog joins.
    frmPlot(const app::AppContext& ctx, app::FormRegistry& forms, QWidget* parent = nullptr);

    // Hides the corneal-thickness choice while the pachymeter is not used, then
    // checks the pair; call before showing.
    void load();
    // The quantity of the chosen button ("IOPCC", "IOPG", "CRF", "CH", "CCT"),
    // "" while none is chosen.
    QString chosenX() const;
    QString chosenY() const;

private:
    using AxisButtons = std::array<QRadioButton*, 5>;
    AxisButtons buildAxis(const QString& caption, const QString& name, int left);
    static int chosenIndex(const AxisButtons& buttons);
    void checkPair();

    const app::AppContext& ctx_;
    AxisButtons opAxisX{};
    AxisButtons opAxisY{};
    QLabel* lblNotes = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace charting
