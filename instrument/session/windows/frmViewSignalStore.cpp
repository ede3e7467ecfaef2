// The signal window as a store: the results of a new reading, its row, and a
// stored measure read back.
#include "instrument/session/windows/frmViewSignal.h"

#include "core/Prompts.h"
#include "database/SignalText.h"
#include "database/engine/Statement.h"
#include "instrument/session/Reading.h"
#include "instrument/session/windows/SysMenu.h"

#include <QLabel>
#include <QLocale>
#include <optional>
#include <vector>
#include "analysis/ResultsChain.h"

// The window is touched only after the session has accepted both signals: on a refusal it returns
// false with the results and the close button as they were. On success the reading held in
// reading_ is shown and the window's close button is disabled.
bool frmViewSignal::ProcessSignal(std::span<const std::int16_t, 400> appl, std::span<const std::int16_t, 400> press) {
    if (!session::ProcessSignal(*reading_, prompts_, appl, press)) return false;
    showResults();
    SysMenu menu;
    menu.setWindow(this);
    menu.setEnableCloseButton(false);
    return true;
}

int frmViewSignal::SaveMeasure() { return session::SaveMeasure(db_, *reading_); }

// Builds "Name - date - time - Eye (Group)" in the system locale's formats. The joins are inner
// ones, so a row comes back only when the measure, its patient, and that patient's race and group
// all exist; otherwise the header is empty. Result columns count from 0 while the bound parameter
// counts from 1.
QString frmViewSignal::headerText(int measureId) {
    db::Statement st(db_, QStringLiteral(
        "SELECT Measures.MeasureDate, Measures.Eye, Patients.Name, Groups.\"Group\" FROM ((Patients "
        "INNER JOIN Measures ON Patients.PatientID = Measures.PatientID) "
        "INNER JOIN Races ON Patients.RaceID = Races.RaceID) "
        "INNER JOIN Groups ON Patients.GroupID = Groups.GroupID WHERE Measures.MeasureID = ?"));
    st.bind(1, measureId);
    if (!st.next()) return {};
    const QDateTime when = st.value(0).toDateTime();
    const QLocale locale = QLocale::system();
    return st.text(2) + QStringLiteral(" - ") + locale.toString(when.date(), QLocale::ShortFormat) +
           QStringLiteral(" - ") + locale.toString(when.time(), QLocale::LongFormat) + QStringLiteral(" - ") +
           st.text(1) + QStringLiteral(" (") + st.text(3) + QStringLiteral(")");
}

namespace {
// Y values of a stored sample text; nothing when it holds more than a curve.
std::optional<std::vector<double>> storedSamples(QByteArrayView text) {
    std::vector<double> values = db::SignalFieldValues(text);
    // Only too many values are refused; a shorter list passes and fillCurve pads it.
    if (values.size() > analysis::kSampleCount) return std::nullopt;
    return values;
}

// Overwrites every point, so nothing of an earlier curve survives. With three stored values,
// points 0 to 2 take them and each later point gets 0.0 at its own sample time.
void fillCurve(analysis::Curve& curve, const std::vector<double>& values) {
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = {analysis::SampleTime(i), i < values.size() ? static_cast<float>(values[i]) : 0.0f};
}
}  // namespace

bool frmViewSignal::loadStoredCurves(QByteArrayView pressure, QByteArrayView applanation) {
    // Both texts are parsed before the reading is changed, so a refusal leaves the curves already
    // shown intact.
    const auto press = storedSamples(pressure);
    const auto appl = storedSamples(applanation);
    if (!press || !appl) return false;
    session::Reading& r = *reading_;
    fillCurve(r.PressureCurve, *press);
    analysis::RemovePressureBaseline(r.PressureCurve, r.CorrectedPressureCurve);
    fillCurve(r.ApplanationCurve, *appl);
    // Cleared first so that no point of the measure shown before is carried into the filter's
    // output.
    r.FilteredApplanationCurve = {};
    // The filter also takes the raw pressure curve, which is why pressure has to be filled before
    // this call.
    analysis::FilterApplanation(r.ApplanationCurve, r.FilteredApplanationCurve, r.PressureCurve);
    return true;
}

// False means only that the stored samples were refused; a measure that is not found still returns
// true, with an emptied window.
bool frmViewSignal::ReadAir(int measureId) {
    const QString header = headerText(measureId);
    db::Statement st(db_, QStringLiteral("SELECT * FROM Measures WHERE MeasureID = ?"));
    st.bind(1, measureId);
    if (st.next()) {
        // This return comes before any change to the reading, the results or the title, so the
        // window keeps its previous measure.
        if (!loadStoredCurves(st.bytes(st.columnIndex("Pressure")), st.bytes(st.columnIndex("Applanation")))) {
            prompts_.message(QStringLiteral("Reading error."), app::MsgButtons::OK, app::MsgIcon::Information);
            return false;
        }
        session::Reading& r = *reading_;
        // SELECT * fixes no column order, so fields are fetched by name. A value that cannot be
        // converted becomes 0.
        const auto single = [&st](const char* field) { return st.value(QString::fromLatin1(field)).toFloat(); };
        r.Eye = st.text(st.columnIndex("Eye"));
        r.IOPCC = single("IOPCC");
        r.CRF = single("CRF");
        r.IOPg = single("IOPG");
        r.CH = single("CH");
        r.CCTAvg = single("CCTAvg");
        r.CCTLowest = single("CCTLowest");
        r.CCTSD = single("CCTSD");
        r.TimeIn = single("TimeIn");
        r.TimeOut = single("TimeOut");
        r.TearFilmValue = single("TearFilmValue");
        r.WS = single("QualityIndex");
        // A measure without parameters shows none, not those of the measure shown before.
        r.Indexes = st.text(st.columnIndex("Indexes"));
        showResults();
        redraw();
    } else {
        // A measure gone from the file: a reused window shows nothing of the one before.
        *reading_ = session::Reading{};
        clearResults();
        redraw();
    }
    // Reached with or without a row; for a missing measure the header is empty, which blanks the
    // title and the label.
    setWindowTitle(header);
    lblPatientData->setText(header);
    lblPatientData->adjustSize();
    return true;
}
