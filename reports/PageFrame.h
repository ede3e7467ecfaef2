#pragma once

#include "charting/GraphLooks.h"
#include "database/engine/ReadResult.h"
#include "reports/PictureBuffer.h"

#include <QColor>
#include <QDateTime>
#include <QRectF>
#include <QString>

namespace app { struct AppContext; }
namespace db { class Database; }

namespace reports {

class ReportPage;

// The patient block of the page header.
struct PatientHeaderData {
    QString Name;     // last name first, as stored
    int Number = 0;   // the patient number; 0 when no patient was found
    QString BirthDate;
    QString Sex;
    QString Race;
    QString PF1, PF2;  // the first 20 characters
};

// The patient and race of a patient, or the empty block when there is none
// or when the read fails (with its error).
db::ReadResult<PatientHeaderData> LoadPatientHeader(db::Database& db, int patientId);

// What a print dialog reads when it loads and hands to every report.
struct ReportSetup {
    QString DoctorName, PracticeName;
    QString settingsPath;  // "Settings.ini", where the history report finds its plot
    bool bNoPachymeter = true;
    charting::TrendGraphLook trend;      // the history graph, the eyes' colours and the diagnostic charts
    charting::SignalGraphLook waveform;  // the waveform pictures' curve colours, the filtered curve
    PatientHeaderData patient;
    QDate today = QDate::currentDate();
};

// The practice's names and the graphs' looks from the settings files of ctx.
ReportSetup LoadReportSetup(const app::AppContext& ctx, bool noPachymeter);

// The page frame every report sits in: the header with the banner, the page
// number and the patient block (or, for a running session, today's date), the
// units note and the practice footer, and the page break between them.
class ReportFrame {
public:
    enum class Header { Patient, Session };
    ReportFrame(ReportPage& page, ReportSetup setup, Header header);

    ReportPage& page;
    const ReportSetup setup;
    PictureBuffer picBuffer;

    void PrintPageHeader();
    void PrintSessionPageHeader();
    void PrintUnitsNote();
    void PrintPracticeFooter();
    // Where the units note and the practice footer begin at the page's
    // bottom, so that a report can keep its last lines above them.
    double FooterTop();
    // Where the header's last line ends, so that what a report prints at a
    // page's top can keep below it.
    double HeaderBottom();
    // The header of this frame's kind.
    void printHeader();
    // Units note, practice footer, a new page and its header.
    void NewReportPage();

private:
    void printBannerAndPage();
    // Where text starts whose right end keeps the margin from the right edge.
    double rightAlignedX(const QString& text) const;
    void printRightAligned(double y, const QString& text);
    // The tops of the footer's two parts; each sets the font it is printed in.
    double practiceFooterTop();
    double unitsNoteTop();
    QString unitsNote() const;
    // Where the units note stands; the font is as it was afterwards.
    QRectF unitsNoteBox();
    const Header header_;
};

// Every report starts its body here on the first page.
inline constexpr int BodyTop = 2268;

}  // namespace reports
