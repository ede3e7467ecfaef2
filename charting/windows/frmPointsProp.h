#pragma once

#include "charting/windows/GraphPropertiesDialog.h"

#include <array>

namespace app { class FormRegistry; }

namespace charting {

// "Points Properties": the look and the scale of a measure's signal graph. The
// chart colours, the axis width and, for each of the three curves (pressure,
// unfiltered and filtered applanation), the trace width and colour and the
// marker live in "Preferences.ini" [Graphics Properties]; the scale goes back
// to the opener. The dialog reads its settings when it is made.
//
//   frmPointsProp dlg(context, prompts, forms, this);
//   dlg.setScale(currentScale);
//   dlg.exec();
//   if (dlg.tag().isEmpty()) { reread the settings; take dlg.scale(); redraw }
class frmPointsProp : public GraphPropertiesDialog {
    Q_OBJECT
public:
    // context: the settings files; prompts: the colour choices and the scale
    // messages; forms: where the dialog registers itself while it is loaded.
    frmPointsProp(const app::AppContext& context, app::Prompts& prompts, app::FormRegistry& forms,
                  QWidget* parent = nullptr);

private:
    struct Curve {
        UpDownControl* width = nullptr;
        ColourSwatch* colour = nullptr;
        QComboBox* shape = nullptr;
        QCheckBox* filled = nullptr;
    };
    void buildCurvePage(int curve);
    void cboNodeShape_Click(const Curve& curve);
    std::vector<SettingBinding> settingBindings() const override;

    // Curves A, B and C: pressure, applanation unfiltered, applanation filtered;
    // the controls are named updCurveWidthA, picCurveColorA, cboNodeShapeA,
    // chkNodeFilledA and so on.
    std::array<Curve, 3> curves_;
};

}  // namespace charting
