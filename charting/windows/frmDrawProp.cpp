/*
 * Adds the "Markers" page with its two eye groups to the common dialog and names the key behind
 * each control. The constructor only builds; the opener calls LoadValues to fill the controls, and
 * the base dialog's OK writes them back through the same bindings.
 */
#include "charting/windows/frmDrawProp.h"

#include "core/FormRegistry.h"
#include "core/SettingsCatalog.h"
#include "widgets/LocaleFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

namespace charting {

namespace st = app::settings;

frmDrawProp::frmDrawProp(const app::AppContext& context, app::Prompts& prompts, app::FormRegistry& forms,
                         QWidget* parent)
    : GraphPropertiesDialog(GraphDialogText{"frmDrawProp", "Drawing Properties",
                                            {"Scales", "Markers"}, "Line width",
                                            "The values are not compatibles."},
                            context, prompts, parent) {
    // Triangle and circle are the trend graph's markers 5 and 1 of the series plotter.
    EyeMarker left = buildEyeFrame(QStringLiteral("Left Eye"), 120, 'L');
    cboIconShapeL = left.shape;
    picIconColorL = left.colour;
    chkIconFilledL = left.filled;
    EyeMarker right = buildEyeFrame(QStringLiteral("Right Eye"), 3000, 'R');
    cboIconShapeR = right.shape;
    picIconColorR = right.colour;
    chkIconFilledR = right.filled;
    app::ApplyLocaleFont(this);
    forms.add(this);
}

// Builds one eye's group on the second page and returns its controls for the constructor to keep.
// The side letter ends each object name, as in "cboIconShapeL". The order of the shape list is
// part of the stored format: index 0 is read back as the triangle and 1 as the circle.
frmDrawProp::EyeMarker frmDrawProp::buildEyeFrame(const QString& caption, int left, QChar side) {
    QGroupBox* frame = makeFrame(page(1), caption, left, 120, 2640, 1590);
    EyeMarker marker;
    makeLabel(frame, QStringLiteral("Shape"), 180, 420, 700);
    marker.shape = makeShapeList(frame, QStringLiteral("cboIconShape") + side,
                                 {QStringLiteral("Triangle"), QStringLiteral("Circle")}, 900, 375);
    makeLabel(frame, QStringLiteral("Color"), 180, 900, 700);
    marker.colour = makeSwatch(frame, QStringLiteral("picIconColor") + side, 900, 855);
    // Never shown: the trend graph's triangle is never filled, but a stored
    // choice goes back unchanged.
    marker.filled = makeFilledBox(frame, QStringLiteral("chkIconFilled") + side, 900, 1215);
    // Hidden explicitly, so it stays hidden when its tab is selected and the page is shown.
    marker.filled->setVisible(false);
    return marker;
}

void frmDrawProp::LoadValues() { loadSettings(); }

// The list is built afresh for loading and for saving, and statsMode_ is consulted each time. Set
// the mode before LoadValues and leave it alone until the dialog closes; switching in between
// would save values loaded from the Left keys under the Stats keys. The right eye uses its own
// keys in both modes.
std::vector<SettingBinding> frmDrawProp::settingBindings() const {
    return {
        {statsMode_ ? &st::StatsIconShape : &st::LeftIconShape, cboIconShapeL},
        {statsMode_ ? &st::StatsIconFilled : &st::LeftIconFilled, chkIconFilledL},
        {statsMode_ ? &st::StatsIconColor : &st::LeftIconColor, picIconColorL},
        {&st::GraphBackColor, picBackcolor},
        {&st::GraphLineColor, picLineColor},
        {&st::GraphScaleBgColor, picScaleBg},
        {&st::GraphLineWidth, updLineWidth},
        {&st::RightIconShape, cboIconShapeR},
        {&st::RightIconFilled, chkIconFilledR},
        {&st::RightIconColor, picIconColorR},
    };
}

}  // namespace charting
