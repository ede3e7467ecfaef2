#include "reports/PageFrame.h"

#include "core/DateFormat.h"
#include "core/LocaleFormats.h"
#include "core/Numbers.h"
#include "core/SettingsCatalog.h"
#include "core/TextRoutines.h"
#include "database/engine/Database.h"
#include "database/engine/Statement.h"
#include "reports/ReportPage.h"
#include "resources/ScenePictures.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace reports {

namespace {

constexpr int Margin = 567;  // 1 cm from the left and the right edge
constexpr int FirstRowTop = 907;   // name, number, birth date, sex, race; a session's date
constexpr int FieldRowTop = 1474;  // the patient data fields
constexpr int TextGap = 57;  // 1 mm, so that texts side by side never touch

struct HeaderCell {
    int x, y;
    const char* caption;
    QString value;
};

// Where the value of cells[i] must end: a little before the next column of
// its row, or at the right margin for the row's last.
double valueEnd(std::span<const HeaderCell> cells, size_t i, double scaleWidth) {
    const bool lastOfRow = i + 1 == cells.size() || cells[i + 1].y != cells[i].y;
    return lastOfRow ? scaleWidth - Margin : cells[i + 1].x - TextGap;
}

// Prints text at (x, y) within width: where it is too wide in the page's
// size, in a smaller one, down to the units note's 8 points, and past that
// cut with an ellipsis. A birth date a little wider than its column stays
// whole; only a race or a name (a patient's, a doctor's, a practice's) far
// too long loses its end. The font is as it was afterwards, and a line end
// moves down by the font's own line, so that the next line stands where it
// would after a text that fits.
void printWithin(ReportPage& page, double x, double y, const QString& text, double width, bool lineEnd) {
    constexpr double SmallestSize = 8;
    constexpr double SizeStep = 0.5;
    const double line = page.TextHeight(QStringLiteral("H"));
    {
        const charting::KeptFont kept = page.keptFont();
        while (page.fontSize() > SmallestSize && page.TextWidth(text) > width)
            page.setFontSize(std::max(SmallestSize, page.fontSize() - SizeStep));
        page.printAt(x, y, page.ElidedText(text, width), false);
    }
    if (lineEnd) {
        page.CurrentX = 0;
        page.CurrentY = y + line;
    }
}

}  // namespace

db::ReadResult<PatientHeaderData> LoadPatientHeader(db::Database& db, int patientId) {
    PatientHeaderData header;
    db::Statement st(db, QStringLiteral("SELECT Patients.Name, Patients.ID, Patients.BirthDate, Patients.Sex, "
                                        "Patients.PF1, Patients.PF2, Races.Race FROM Patients INNER JOIN Races "
                                        "ON Patients.RaceID = Races.RaceID WHERE Patients.PatientID = ?"));
    st.bind(1, patientId);
    if (!st.next()) return db::ResultOf(st, header);
    header.Name = st.value(0).toString();
    header.Number = st.value(1).toInt();
    const QDateTime birth = st.value(2).toDateTime();
    if (birth.isValid()) header.BirthDate = app::FormatDate(birth, app::GetShortDatePattern());
    header.Sex = st.value(3).toBool() ? QStringLiteral("Male") : QStringLiteral("Female");
    header.PF1 = app::FirstCharacters(st.value(4).toString(), 20);
    header.PF2 = app::FirstCharacters(st.value(5).toString(), 20);
    header.Race = st.value(6).toString();
    return db::ResultOf(st, header);
}

ReportSetup LoadReportSetup(const app::AppContext& ctx, bool noPachymeter) {
    ReportSetup setup;
    setup.DoctorName = app::ReadSetting(ctx, app::settings::DoctorName);
    setup.PracticeName = app::ReadSetting(ctx, app::settings::PracticeName);
    setup.trend = charting::ReadTrendGraphLook(ctx);
    setup.waveform = charting::ReadSignalGraphLook(ctx);
    setup.bNoPachymeter = noPachymeter;
    setup.settingsPath = app::SettingsFilePath(ctx);
    return setup;
}

ReportFrame::ReportFrame(ReportPage& page, ReportSetup setup, Header header)
    : page(page), setup(std::move(setup)), header_(header) {}

double ReportFrame::rightAlignedX(const QString& text) const {
    return static_cast<double>(app::RoundHalfEven(page.ScaleWidth() - page.TextWidth(text) - Margin));
}

void ReportFrame::printRightAligned(double y, const QString& text) { page.printAt(rightAlignedX(text), y, text); }

void ReportFrame::printBannerAndPage() {
    page.setForeColor(Qt::black);
    page.setFont(QStringLiteral("Arial"), 10, false);
    page.PaintPicture(resources::ReportBanner(), Margin, 189, 6750, 600);
    printRightAligned(567, QStringLiteral("Page ") + QString::number(page.Page()));
}

void ReportFrame::PrintPageHeader() {
    printBannerAndPage();
    const PatientHeaderData& p = setup.patient;
    const HeaderCell cells[] = {
        {567, FirstRowTop, "Name", p.Name},
        {5670, FirstRowTop, "Number", QString::number(p.Number)},
        {6804, FirstRowTop, "Birth Date", p.BirthDate},
        {7938, FirstRowTop, "Sex", p.Sex},
        {9072, FirstRowTop, "Race", p.Race},
        {567, FieldRowTop, "Patient Data Field 1", p.PF1},
        {5670, FieldRowTop, "Patient Data Field 2", p.PF2},
    };
    page.setFontBold(true);
    for (const HeaderCell& c : cells) page.printAt(c.x, c.y, QString::fromLatin1(c.caption));
    page.setFontBold(false);
    const double h = page.TextHeight(QStringLiteral("H"));
    // A value wider than its column (a long name, a long race on upright
    // paper) must not be printed over its neighbour or off the paper.
    for (size_t i = 0; i < std::size(cells); ++i) {
        const HeaderCell& c = cells[i];
        printWithin(page, c.x, c.y + h, c.value, valueEnd(cells, i, page.ScaleWidth()) - c.x, c.y == FirstRowTop);
    }
}

void ReportFrame::PrintSessionPageHeader() {
    printBannerAndPage();
    page.setForeColor(Qt::black);
    page.setFont(QStringLiteral("Arial"), 10, true);
    printRightAligned(FirstRowTop, QStringLiteral("Measurement Date: ") +
                               app::FormatDate(QDateTime(setup.today, QTime(0, 0)), app::GetShortDatePatternYY()));
    page.setDrawWidth(2);
    page.line(Margin, page.CurrentY, page.ScaleWidth() - 568, page.CurrentY, Qt::black);
    page.setFontBold(false);
}

double ReportFrame::practiceFooterTop() {
    page.setFont(QStringLiteral("Arial"), 10, false);
    return page.ScaleHeight() - 3 * page.TextHeight(QStringLiteral("H"));
}

double ReportFrame::unitsNoteTop() {
    page.setFont(QStringLiteral("Arial"), 8, false);
    // The note with the pachymeter's unit is printed one line higher.
    return page.ScaleHeight() - 567 - (setup.bNoPachymeter ? 0 : page.TextHeight(QStringLiteral("H")));
}

QString ReportFrame::unitsNote() const {
    return setup.bNoPachymeter ? QStringLiteral("IOPg, IOPcc, CH and CRF values are expressed in mmHg.")
                               : QStringLiteral("IOPg, IOPcc, CH and CRF values are expressed in mmHg. "
                                                "CCT values are expressed in \u00b5m.");
}

QRectF ReportFrame::unitsNoteBox() {
    const charting::KeptFont kept = page.keptFont();
    const double top = unitsNoteTop();
    return QRectF(rightAlignedX(unitsNote()), top, page.TextWidth(unitsNote()), page.TextHeight(QStringLiteral("H")));
}

void ReportFrame::PrintPracticeFooter() {
    // A name as long as the options take would run into the units note on
    // its line, or off the paper.
    const QRectF note = unitsNoteBox();
    const double top = practiceFooterTop();
    page.setForeColor(Qt::black);
    const double line = page.TextHeight(QStringLiteral("H"));
    const auto printName = [&](double y, const QString& name) {
        const bool besideNote = y < note.bottom() && y + line > note.top();
        const double end = besideNote ? note.left() - TextGap : page.ScaleWidth() - Margin;
        printWithin(page, Margin, y, name, end - Margin, true);
    };
    printName(top, setup.DoctorName);
    printName(page.CurrentY, setup.PracticeName);
}

void ReportFrame::PrintUnitsNote() {
    page.setForeColor(Qt::black);
    const double top = unitsNoteTop();
    printRightAligned(top, unitsNote());
}

double ReportFrame::FooterTop() {
    const charting::KeptFont kept = page.keptFont();
    return std::min(practiceFooterTop(), unitsNoteTop());
}

double ReportFrame::HeaderBottom() {
    const charting::KeptFont kept = page.keptFont();
    page.setFont(QStringLiteral("Arial"), 10, header_ == Header::Session);
    const double line = page.TextHeight(QStringLiteral("H"));
    // The patient block ends with the data fields' caption and value lines;
    // the session header with its date's one line, the rule along its foot.
    return header_ == Header::Patient ? FieldRowTop + 2 * line : FirstRowTop + line;
}

void ReportFrame::printHeader() {
    if (header_ == Header::Patient) PrintPageHeader();
    else PrintSessionPageHeader();
}

void ReportFrame::NewReportPage() {
    PrintUnitsNote();
    PrintPracticeFooter();
    page.NewPage();
    printHeader();
}

}  // namespace reports
