/*
 * Turns a measure's two signal texts into curves, draws them into the frame's shared picture
 * buffer and pastes the finished picture on the page. The paste comes last, so a text or time that
 * is refused leaves the page untouched.
 */
#include "reports/WaveformPicture.h"

#include "analysis/ResultsChain.h"
#include "charting/Canvas.h"
#include "charting/ChartFrame.h"
#include "charting/Series.h"
#include "charting/WaveformScoreBar.h"
#include "core/Numbers.h"
#include "database/SignalText.h"
#include "reports/PageFrame.h"

namespace reports {

bool CurveFromText(QByteArrayView text, analysis::Curve& curve) {
    const std::vector<double> items = db::SignalFieldValues(text);
    // The size is checked before curve is written, so a refused text leaves the caller's curve as
    // it was.
    if (items.size() > analysis::kSampleCount) return false;
    curve = analysis::Curve{};
    for (std::size_t i = 0; i < items.size(); ++i) curve[i] = {analysis::SampleTime(i), app::ToSingle(items[i])};
    return true;
}

bool PrintWaveformPicture(ReportFrame& frame, double x, double y, QByteArrayView applanationText,
                          QByteArrayView pressureText, float timeIn, float timeOut, float ws, bool gaugeLeft) {
    analysis::Curve applanation, pressure, corrected{}, filtered{};
    if (!CurveFromText(pressureText, pressure) || !CurveFromText(applanationText, applanation)) return false;
    // The baseline goes first because the filter call is handed the corrected pressure as well.
    analysis::RemovePressureBaseline(pressure, corrected);
    analysis::FilterApplanation(applanation, filtered, corrected);

    PictureBuffer& buffer = frame.picBuffer;
    buffer.setBackColor(Qt::white);
    // Twice the printed size of 4800 x 2400 in each direction.
    buffer.resize(9600, 4800);
    const charting::SignalGraphLook& look = frame.setup.waveform;
    {
        charting::Canvas canvas(&buffer.image());
        charting::ChartFrame chart{0, 10, 10, 0, buffer.ScaleWidth(), buffer.ScaleHeight(), 0, 0, 30, 1000};
        charting::DrawGraphAxes(canvas, chart, charting::PlainSignalAxes());
        charting::DrawSeries(canvas, chart, applanation, look.curves[1].colour, charting::msDot, false, 2);
        if (look.showFiltered)
            charting::DrawSeries(canvas, chart, filtered, look.curves[2].colour, charting::msDot, false, 2);
        charting::DrawSeries(canvas, chart, corrected, look.curves[0].colour, charting::msDot, false, 2);
        for (float t : {timeIn, timeOut}) {
            // Finds the sample nearest to the time, at 400 samples in 30 ms: 10 ms gives 133.3, so
            // sample 133. The mark stands at the exact time but takes its height from that sample.
            // 30 ms gives 400, one past the last index, and is refused.
            const auto index = app::RoundHalfEven(static_cast<double>(t) * 400 / 30);
            if (index < 0 || index >= static_cast<std::int64_t>(analysis::kSampleCount)) return false;
            analysis::CurvePoint mark[] = {{t, corrected[index].Y}};
            charting::DrawSeries(canvas, chart, mark, look.curves[2].colour, charting::msSquare, true, 2);
        }
        charting::DrawWaveformScoreBar(canvas, ws, 10, 0, 0, 10, 0, 30, 0, 1000, gaugeLeft);
    }
    buffer.pasteOn(frame.page, x, y);
    return true;
}

}  // namespace reports
