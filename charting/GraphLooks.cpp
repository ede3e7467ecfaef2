/*
 * Reads the graphs' colours, widths, markers and flags from the application settings into plain
 * look structures. Small helpers turn one group of keys into a frame, an eye marker or a curve,
 * each number read with its permitted range, and the two public readers combine them.
 * DiagnosticLook reads no settings and only carries a frame's look over to the diagnostic charts.
 */
#include "charting/GraphLooks.h"

#include "charting/ChartText.h"
#include "charting/GraphSettings.h"
#include "charting/Series.h"
#include "core/SettingsCatalog.h"

namespace charting {

namespace st = app::settings;

namespace {

QColor colourSetting(const app::AppContext& ctx, const app::SettingKey& key) {
    return ColourFromValue(ReadColourSetting(ctx, key));
}

FrameLook frameLook(const app::AppContext& ctx, const app::SettingKey& chart, const app::SettingKey& plot,
                    const app::SettingKey& line, const app::SettingKey& width) {
    return FrameLook{colourSetting(ctx, chart), colourSetting(ctx, plot), colourSetting(ctx, line),
                     ReadWholeSetting(ctx, width, 1, MaxAxisLineWidth)};
}

// The drawing dialog's list offers "Triangle" (0) and "Circle" (1); the
// graphs also take 2 as the dot.
MarkerLook eyeMarker(const app::AppContext& ctx, const app::SettingKey& shape, const app::SettingKey& filled,
                     const app::SettingKey& colour) {
    static constexpr int markers[] = {msTriangle, msCircle, msDot};
    // entry indexes the array above, so this upper bound and the array's length must change
    // together.
    const int entry = ReadWholeSetting(ctx, shape, 0, 2);
    return MarkerLook{markers[entry], app::ReadFlagSetting(ctx, filled), colourSetting(ctx, colour)};
}

// The points dialog's list offers the plotter's own square, circle and dot.
CurveLook curve(const app::AppContext& ctx, const CurveSettingKeys& k) {
    CurveLook look;
    look.colour = colourSetting(ctx, *k.colour);
    look.width = ReadWholeSetting(ctx, *k.width, 1, MaxCurveWidth);
    // The stored number is used as the plotter's shape unchanged, without a table as for the eye
    // markers. look.colour must be set before it is copied here.
    look.marker = MarkerLook{ReadWholeSetting(ctx, *k.shape, msSquare, msDot),
                             app::ReadFlagSetting(ctx, *k.filled), look.colour};
    return look;
}

constexpr int MaxMarkerWidth = 4;
constexpr int MarkerWidthFallback = 2;

}  // namespace

TrendGraphLook ReadTrendGraphLook(const app::AppContext& ctx) {
    TrendGraphLook look;
    look.frame = frameLook(ctx, st::GraphBackColor, st::GraphScaleBgColor, st::GraphLineColor,
                           st::GraphLineWidth);
    look.leftEye = eyeMarker(ctx, st::LeftIconShape, st::LeftIconFilled, st::LeftIconColor);
    look.rightEye = eyeMarker(ctx, st::RightIconShape, st::RightIconFilled, st::RightIconColor);
    look.markerWidth = ReadWholeSetting(ctx, st::GraphLineWidth, 1, MaxMarkerWidth, MarkerWidthFallback);
    return look;
}

SignalGraphLook ReadSignalGraphLook(const app::AppContext& ctx) {
    SignalGraphLook look;
    look.frame = frameLook(ctx, st::GraphCurveBackColor, st::GraphCurveScaleBgColor,
                           st::GraphCurveLineColor, st::GraphCurveLineWidth);
    // SignalCurveKeys must hold a key set for each curve, in the order of look.curves.
    for (size_t i = 0; i < look.curves.size(); ++i) look.curves[i] = curve(ctx, SignalCurveKeys[i]);
    look.showFiltered = app::ReadFlagSetting(ctx, st::ShowFilteredWaveform);
    return look;
}

DiagnosticChartLook DiagnosticLook(const FrameLook& frame) {
    // plotArea stays false, so a caller that wants the fill and the vertical grid sets it on the
    // result.
    DiagnosticChartLook look;
    look.gridColour = frame.chartColour;
    look.plotColour = frame.plotColour;
    look.foreColour = frame.lineColour;
    look.lineWidth = frame.lineWidth;
    return look;
}

}  // namespace charting
