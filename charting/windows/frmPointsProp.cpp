#include "charting/windows/frmPointsProp.h"

#include "core/FormRegistry.h"
#include "core/SettingsCatalog.h"
#include "widgets/LocaleFont.h"
#include "charting/Series.h"
#include "charting/GraphSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

namespace charting {

namespace st = app::settings;

frmPointsProp::frmPointsProp(const app::AppContext& context, app::Prompts& prompts, app::FormRegistry& forms,
                             QWidget* parent)
    : GraphPropertiesDialog(GraphDialogText{"frmPointsProp", "Points Properties",
                                            {"Scales", "Pressure", "App No Filtered", "App Filtered"},
                                            "Axis width", "The values are not compatible."},
                            context, prompts, parent) {
    for (int curve = 0; curve < 3; ++curve) buildCurvePage(curve);
    app::ApplyLocaleFont(this);
    // The signal window only makes the dialog, fills the scale and shows it:
    // the dialog reads its own settings as it is made.
    loadSettings();
    forms.add(this);
}

void frmPointsProp::buildCurvePage(int index) {
    const QChar letter = QChar('A' + index);
    QWidget* curvePage = page(index + 1);
    Curve& curve = curves_[static_cast<size_t>(index)];

    QGroupBox* trace = makeFrame(curvePage, QStringLiteral("Trace"), 120, 120, 5520, 1260);
    makeLabel(trace, QStringLiteral("Width"), 180, 420, 700);
    curve.width = makeWidthControl(trace, QStringLiteral("txtCurveWidth") + letter,
                                   QStringLiteral("updCurveWidth") + letter, MaxCurveWidth, 900, 375);
    makeLabel(trace, QStringLiteral("Color"), 2250, 420, 700);
    curve.colour = makeSwatch(trace, QStringLiteral("picCurveColor") + letter, 2970, 375);

    QGroupBox* markers = makeFrame(curvePage, QStringLiteral("Markers"), 120, 1500, 5520, 1260);
    makeLabel(markers, QStringLiteral("Shape"), 180, 420, 700);
    curve.shape = makeShapeList(markers, QStringLiteral("cboNodeShape") + letter,
                                {QStringLiteral("Square"), QStringLiteral("Circle"),
                                 QStringLiteral("Point")},
                                900, 375);
    curve.filled = makeFilledBox(markers, QStringLiteral("chkNodeFilled") + letter, 2970, 375);

    // Runs for the user's choice and for the program's, as the loading does.
    connect(curve.shape, &QComboBox::currentIndexChanged, this,
            [this, &curve] { cboNodeShape_Click(curve); });
}

void frmPointsProp::cboNodeShape_Click(const Curve& curve) {
    // The list's entries are the plotter's shapes; its dot has no inside to fill.
    if (curve.shape->currentIndex() == msDot) {
        curve.filled->setChecked(false);
        curve.filled->setEnabled(false);
    } else {
        curve.filled->setEnabled(true);
    }
}

std::vector<SettingBinding> frmPointsProp::settingBindings() const {
    std::vector<SettingBinding> bindings{
        {&st::GraphCurveBackColor, picBackcolor},
        {&st::GraphCurveLineColor, picLineColor},
        {&st::GraphCurveScaleBgColor, picScaleBg},
        {&st::GraphCurveLineWidth, updLineWidth},
    };
    // Kind by kind over the three curves; the shapes come before the "Filled"
    // boxes, so a stored filled "Point" stays checked but disabled.
    for (size_t i = 0; i < curves_.size(); ++i)
        bindings.push_back({SignalCurveKeys[i].colour, curves_[i].colour});
    for (size_t i = 0; i < curves_.size(); ++i)
        bindings.push_back({SignalCurveKeys[i].width, curves_[i].width});
    for (size_t i = 0; i < curves_.size(); ++i)
        bindings.push_back({SignalCurveKeys[i].shape, curves_[i].shape});
    for (size_t i = 0; i < curves_.size(); ++i)
        bindings.push_back({SignalCurveKeys[i].filled, curves_[i].filled});
    return bindings;
}

}  // namespace charting
