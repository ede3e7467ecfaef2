/*
 * Collects the stored colours, widths and markers into the look structures the two graphs are
 * drawn with. Each public reader fills a frame look and then its markers or curves through the
 * small helpers, which replace an unusable stored number with the key's default.
 */
#include "charting/windows/GraphLooks.h"

#include "core/SettingsCatalog.h"
#include "charting/Series.h"
#include "charting/windows/GraphSettings.h"

namespace charting {

namespace st = app::settings;

namespace {

QColor colourSetting(const app::SettingKey& key) { return ColourFromSetting(ReadColourSetting(key)); }

FrameLook frameLook(const app::SettingKey& chart, const app::SettingKey& plot,
                    const app::SettingKey& line, const app::SettingKey& width) {
    // The width limits match the range of the dialog's up-down control; if they differed, the
    // graph could use a width the dialog cannot show.
    return FrameLook{colourSetting(chart), colourSetting(plot), colourSetting(line),
                     ReadWholeSetting(width, 1, MaxAxisLineWidth)};
}

// The drawing dialog's list offers "Triangle" (0) and "Circle" (1).
MarkerLook eyeMarker(const app::SettingKey& shape, const app::SettingKey& filled,
                     const app::SettingKey& colour) {
    // The stored number is a list index, not a plotter shape: 0 gives the triangle and 1 the
    // circle, while a stored 2 falls back to the key's default.
    const int entry = ReadWholeSetting(shape, 0, 1);
    return MarkerLook{entry == 0 ? msTriangle : msCircle, app::ReadFlagSetting(filled),
                      colourSetting(colour)};
}

// The points dialog's list offers the plotter's own square, circle and dot.
CurveLook curve(const CurveSettingKeys& k) {
    CurveLook look;
    look.colour = colourSetting(*k.colour);
    look.width = ReadWholeSetting(*k.width, 1, MaxCurveWidth);
    // Here the stored number is the plotter's shape itself, so it needs no translation. The marker
    // reuses look.colour, which must be read before this line.
    look.marker = MarkerLook{ReadWholeSetting(*k.shape, msSquare, msDot),
                             app::ReadFlagSetting(*k.filled), look.colour};
    return look;
}

}  // namespace

TrendGraphLook ReadTrendGraphLook() {
    TrendGraphLook look;
    look.frame = frameLook(st::GraphBackColor, st::GraphScaleBgColor, st::GraphLineColor,
                           st::GraphLineWidth);
    look.leftEye = eyeMarker(st::LeftIconShape, st::LeftIconFilled, st::LeftIconColor);
    look.rightEye = eyeMarker(st::RightIconShape, st::RightIconFilled, st::RightIconColor);
    return look;
}

SignalGraphLook ReadSignalGraphLook() {
    SignalGraphLook look;
    look.frame = frameLook(st::GraphCurveBackColor, st::GraphCurveScaleBgColor,
                           st::GraphCurveLineColor, st::GraphCurveLineWidth);
    // Curves and keys are paired by index, so SignalCurveKeys must keep the order of the curves
    // array.
    for (size_t i = 0; i < look.curves.size(); ++i) look.curves[i] = curve(SignalCurveKeys[i]);
    return look;
}

}  // namespace charting
