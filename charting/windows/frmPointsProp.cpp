#include "charting/windows/frmPointsProp.h"

#include "app/core/SettingsCatalog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

namespace charting {

namespace st = app::settings;

namespace {

// The list's "Point" entry: a dot of the series plotter, which has no inside to fill.
constexpr int PointShape = 2;
constexpr int MaxCurveWidth = 10;

struct CurveKeys {
    const app::SettingKey* colour;
    const app::SettingKey* width;
    const app::SettingKey* shape;
    const app::SettingKey* filled;
};
const CurveKeys curveKeys[] = {
    {&st::CurveABackColor, &st::CurveAWidth, &st::CurveANodeShape, &st::CurveANodeFilled},
    {&st::CurveBBackColor, &st::CurveBWidth, &st::CurveBNodeShape, &st::CurveBNodeFilled},
    {&st::CurveCBackColor, &st::CurveCWidth, &st::CurveCNodeShape, &st::CurveCNodeFilled},
};

}  // namespace

frmPointsProp::frmPointsProp(QWidget* parent)
    : GraphPropertiesDialog(GraphDialogText{"frmPointsProp", "Points Properties",
                                            {"Scales", "Pressure", "App No Filtered", "App Filtered"},
                                            "Axis width", "The values are not compatible."},
                            parent) {
    for (int curve = 0; curve < 3; ++curve) buildCurvePage(curve);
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
    if (curve.shape->currentIndex() == PointShape) {
        curve.filled->setChecked(false);
        curve.filled->setEnabled(false);
    } else {
        curve.filled->setEnabled(true);
    }
}

void frmPointsProp::load() { loadSettings(); }

std::vector<SettingBinding> frmPointsProp::settingBindings() const {
    std::vector<SettingBinding> bindings{
        {&st::GraphCurveBackColor, picBackcolor},
        {&st::GraphCurveLineColor, picLineColor},
        {&st::GraphCurveScaleBgColor, picScaleBg},
        {&st::GraphCurveLineWidth, updLineWidth},
    };
    // Kind by kind over the three curves; the shapes come before the "Filled"
    // boxes, so a stored filled "Point" stays checked but disabled.
    for (size_t i = 0; i < curves_.size(); ++i) bindings.push_back({curveKeys[i].colour, curves_[i].colour});
    for (size_t i = 0; i < curves_.size(); ++i) bindings.push_back({curveKeys[i].width, curves_[i].width});
    for (size_t i = 0; i < curves_.size(); ++i) bindings.push_back({curveKeys[i].shape, curves_[i].shape});
    for (size_t i = 0; i < curves_.size(); ++i) bindings.push_back({curveKeys[i].filled, curves_[i].filled});
    return bindings;
}

}  // namespace charting
