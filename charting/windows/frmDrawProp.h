#pragma once

#include "charting/windows/GraphPropertiesDialog.h"

namespace app { class FormRegistry; }

namespace charting {

// "Drawing Properties": the look and the scale of the trend graph. The colours,
// axis line width and the two eyes' markers live in "Preferences.ini"
// [Graphics Properties]; the scale goes back to the opener.
//
//   frmDrawProp dlg(context, prompts, forms, this);
//   dlg.LoadValues();
//   dlg.setScale(currentScale);          // whole numbers
//   dlg.exec();
//   if (dlg.tag().isEmpty()) { reread the settings; take dlg.scale(), dlg.lineWidth(); redraw }
class frmDrawProp : public GraphPropertiesDialog {
    Q_OBJECT
public:
    // context: the settings files; prompts: the colour choices and the scale
    // messages; forms: where the dialog registers itself while it is loaded.
    frmDrawProp(const app::AppContext& context, app::Prompts& prompts, app::FormRegistry& forms,
                QWidget* parent = nullptr);

    // Fills the controls from the settings; call before showing.
    void LoadValues();
    // The left-eye group reads and writes the Stats... keys in place of the
    // Left... keys. False after load.
    bool StatsMode() const { return statsMode_; }
    void setStatsMode(bool on) { statsMode_ = on; }

private:
    struct EyeMarker {
        QComboBox* shape = nullptr;
        ColourSwatch* colour = nullptr;
        QCheckBox* filled = nullptr;
    };
    EyeMarker buildEyeFrame(const QString& caption, int left, QChar side);
    std::vector<SettingBinding> settingBindings() const override;

    QComboBox* cboIconShapeL = nullptr;
    QComboBox* cboIconShapeR = nullptr;
    ColourSwatch* picIconColorL = nullptr;
    ColourSwatch* picIconColorR = nullptr;
    QCheckBox* chkIconFilledL = nullptr;
    QCheckBox* chkIconFilledR = nullptr;
    bool statsMode_ = false;
};

}  // namespace charting
