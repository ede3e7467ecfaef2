#pragma once

#include "reports/PictureBuffer.h"

#include <QColor>
#include <QDateTime>
#include <QString>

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

// The patient and race of a patient, or the empty block when there is none.
PatientHeaderData LoadPatientHeader(db::Database& db, int patientId);

// Colours, line width and marker shapes of the printed graphs, from
// "Preferences.ini" [Graphics Properties]; a stored value out of range takes
// its default.
struct PrintGraphStyle {
    QColor GraphBackColor = Qt::white;
    QColor GraphLineColor = Qt::black;
    int GraphLineWidth = 1;
    QColor GraphScaleBgColor = QColor(239, 239, 239);
    int LeftIconShape = 0;
    QColor LeftIconColor = QColor(255, 0, 0);
    int RightIconShape = 0;
    QColor RightIconColor = QColor(0, 0, 255);
    QColor CurveABackColor = QColor(0, 255, 0);
    QColor CurveBBackColor = QColor(255, 0, 0);
    QColor CurveCBackColor = QColor(0, 0, 255);
};
PrintGraphStyle LoadPrintGraphStyle(const QString& preferencesPath);

// What a print dialog reads when it loads and hands to every report.
struct ReportSetup {
    QString DoctorName, PracticeName;
    QString settingsPath;  // "Settings.ini", where the history report finds its plot
    bool bShowFilteredWaveform = false;
    bool bNoPachymeter = true;
    PrintGraphStyle style;
    PatientHeaderData patient;
    QDate today = QDate::currentDate();
};

// The practice's names and the filtered-curve choice from the settings files.
ReportSetup LoadReportSetup(const QString& settingsPath, const QString& preferencesPath, bool noPachymeter);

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
    // The header of this frame's kind.
    void printHeader();
    // Units note, practice footer, a new page and its header.
    void NewReportPage();

private:
    void printBannerAndPage();
    void printRightAligned(double y, const QString& text);
    const Header header_;
};

// Every report starts its body here on the first page.
inline constexpr int BodyTop = 2268;

}  // namespace reports
