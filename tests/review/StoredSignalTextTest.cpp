// A stored signal text is read one way by every part of the program that
// reads it back: the recomputation, the review window's curves and the
// printed waveform picture.
#include "tests/support/DatabaseFiles.h"

#include "database/SignalText.h"
#include "database/engine/Statement.h"
#include "reports/StoredMeasures.h"
#include "reports/WaveformPicture.h"
#include "review/MeasureStore.h"
#include "review/ReviewCharts.h"

#include <functional>

namespace {

// The first two samples a reader takes from the stored measure.
using Reader = std::function<std::array<float, 2>(db::Database&, int patient, int measureId)>;

// Drops X and keeps Y, where SignalCurve and CurveFromText put the sample value.
std::array<float, 2> firstTwo(const analysis::Curve& curve) { return {curve[0].Y, curve[1].Y}; }

// A template, because the readers hand over their signal in whatever text type they keep. A
// refused text is recorded as a failure but does not stop the reader: the curve was zeroed
// beforehand, so the comparison with 0 and 9 still runs and reports under the reader's name.
template <typename Text>
std::array<float, 2> reviewCurve(const Text& text) {
    analysis::Curve curve{};
    EXPECT_TRUE(review::SignalCurve(text, curve));
    return firstTwo(curve);
}

class StoredSignalText : public testing_db::SeededFile {};

// A byte-order mark is no blank: the field it starts holds no number, so its
// sample is 0, as the recomputation reads it.
TEST_F(StoredSignalText, AFieldThatStartsWithAByteOrderMarkReadsAsZeroForEveryReader) {
    // One field for each of the 400 samples the recomputation parses. The ordinary fields start
    // with a blank as well, so a 9 read back shows that a plain blank is skipped while the mark is
    // not.
    QStringList fields(400, QStringLiteral(" 9"));
    fields[0] = QChar(0xFEFF) + QStringLiteral(" 703");
    testing_db::MeasureRow row;
    row.patientId = patient;
    // Both columns get the same text, so the pressure and applanation readers can share one
    // expected result.
    row.pressure = row.applanation = fields.join(',');
    const int id = testing_db::addMeasure(db, row);
    {
        // Checks the bytes in the file before trusting the readers: if the mark had been lost on
        // the way in, field 0 would be a plain " 703" and the test would prove nothing.
        db::Statement st(db, "SELECT Applanation FROM Measures WHERE MeasureID = ?");
        st.bind(1, id);
        ASSERT_TRUE(st.next());
        ASSERT_TRUE(st.bytes(0).startsWith("\xef\xbb\xbf 703, 9")) << "the file holds the mark";
    }
    // Each entry goes from the measure's id to two samples by its own route. The patient is passed
    // to all of them, though just the checked-measures reader needs it.
    const struct {
        const char* reader;
        Reader read;
    } readers[] = {
        {"the recomputation",
         [](db::Database& db, int, int measureId) -> std::array<float, 2> {
             db::Statement st(db, "SELECT Applanation FROM Measures WHERE MeasureID = ?");
             st.bind(1, measureId);
             std::array<std::int16_t, 400> samples{};
             // The row has to be fetched before its bytes are read, and && keeps that order. If
             // either step fails, the samples stay zero.
             EXPECT_TRUE(st.next() && db::ParseSignalBytes(st.bytes(0), samples));
             return {float(samples[0]), float(samples[1])};
         }},
        {"the review's waveform (applanation)",
         [](db::Database& db, int, int measureId) {
             return reviewCurve(*review::ReadMeasure(db, measureId).value->Applanation);
         }},
        {"the review's waveform (pressure)",
         [](db::Database& db, int, int measureId) {
             return reviewCurve(*review::ReadMeasure(db, measureId).value->Pressure);
         }},
        {"the review's checked measures",
         [](db::Database& db, int patient, int measureId) {
             const auto read = review::ReadMeasures(db, patient, {measureId}, true);
             EXPECT_EQ(read.value.size(), 1u);
             return reviewCurve(review::SummaryOf(read.value.at(0), false).Applanation);
         }},
        {"the History panel's signal",
         [](db::Database& db, int, int measureId) {
             return reviewCurve(*review::ReadApplanation(db, measureId).value);
         }},
        {"the printed waveform picture",
         [](db::Database& db, int, int measureId) {
             const auto read = reports::LoadMeasuresForReport(db, {measureId});
             EXPECT_EQ(read.value.size(), 1u);
             analysis::Curve curve{};
             EXPECT_TRUE(reports::CurveFromText(read.value.at(0).Applanation, curve));
             return firstTwo(curve);
         }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader);
        // Sample 0 must be 0 and not 703, and sample 1 must still be 9: the bad field neither
        // spoils the whole text nor shifts the fields after it.
        EXPECT_EQ(r.read(db, patient, id), (std::array<float, 2>{0, 9}));
    }
}

}  // namespace
