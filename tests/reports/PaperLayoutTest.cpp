// The reports printed to PDF files on the papers a practice uses, read back
// from the files: every word and drawing stays inside the printable area, the
// page's blocks (header, headings, charts with their captions, footer) do not
// overlap, and every caption is on the page.
#include "KeratoconusFixture.h"
#include "PrintedPdf.h"
#include "ReportMeasures.h"

#include "charting/ChartDrawing.h"
#include "core/LocaleFormats.h"
#include "reports/HistoryReport.h"
#include "reports/KeratoconusReport.h"
#include "reports/ResultsReports.h"
#include "reports/SessionReports.h"
#include "reports/WaveformReport.h"
#include "tests/support/DrawnText.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using reports_tests::PageBlock;
using reports_tests::PrintedPdf;
using reports_tests::ReportPapers;

namespace {

struct LocaleScope {
    LocaleScope() { app::setLocaleSource([] { return app::LocaleSettings{}; }); }
    ~LocaleScope() { app::resetLocaleSource(); }
};

reports::ReportSetup practiceSetup() {
    reports::ReportSetup s;
    s.DoctorName = "Dr. Hale";
    s.PracticeName = "Hale Eye Care";
    s.today = QDate(2024, 3, 5);
    return s;
}

constexpr const char* UnitsNote = "IOPg, IOPcc, CH and CRF values are expressed in mmHg.";

// Builds the blocks of one page from words and pictures, reporting every
// phrase the page does not show.
struct Blocks {
    explicit Blocks(const PrintedPdf& pdf) : pdf(pdf) {}
    const PrintedPdf& pdf;
    const int page = 1;
    std::vector<PageBlock> list;

    QRectF phrase(const QString& text) const {
        const auto box = pdf.phrase(page, text);
        if (!box) ADD_FAILURE() << "\"" << text.toStdString() << "\" is not on page " << page;
        return box.value_or(QRectF());
    }
    Blocks& add(const QString& name, std::initializer_list<const char*> phrases, std::vector<QRectF> pictures = {}) {
        QRectF box;
        for (const char* p : phrases) pictures.push_back(phrase(QString::fromUtf8(p)));
        for (const QRectF& r : pictures)
            if (!r.isNull()) box = box.isNull() ? r : box.united(r);
        list.push_back({name, box});
        return *this;
    }
    Blocks& headerAndFooter() {
        list.push_back({QStringLiteral("page header"), pdf.headerBox()});
        return add(QStringLiteral("footer"), {"Dr. Hale", "Hale Eye Care", UnitsNote});
    }
};

void expectLaidOut(const PrintedPdf& pdf, int page, const std::vector<PageBlock>& blocks, const char* paper) {
    for (const QString& fault : reports_tests::LayoutFaults(pdf, page, blocks))
        ADD_FAILURE() << paper << ": " << fault.toStdString();
}

struct KeratoconusPages : reports_tests::KeratoconusMeasures {};

}  // namespace

TEST_F(KeratoconusPages, FitThePrintableAreaOfEveryPaper) {
    LocaleScope locale;
    const int id = add("R", 1, "5.02", reports_tests::waveformValues());
    QTemporaryDir dir;
    for (const auto& paper : ReportPapers) {
        const PrintedPdf pdf = reports_tests::PrintToPdf(paper, dir.path(), practiceSetup(),
                                                         reports::ReportFrame::Header::Patient,
                                                         [&](reports::ReportFrame& frame) {
                                                             reports::PrintKCAnalysisReport(frame, stored({id}));
                                                         });
        const auto pictures = pdf.pictures(1);
        ASSERT_EQ(pictures.size(), 4u) << paper.name << ": waveform, deviations, match index, probabilities";
        Blocks b{pdf};
        b.headerAndFooter()
            .add("date heading", {"Measurement Date: 3/5/24"})
            .add("eye heading", {"RIGHT EYE"})
            .add("waveform", {"Waveform #1 (10:16 AM)", "15.5", "16.5", "10.5", "9.5", "6.5"}, {pictures[0]})
            .add("deviation chart", {}, {pictures[1]})
            .add("waveform caption", {"Waveform and measurement values"})
            .add("parameters caption", {"Waveform Parameters", "Deviation From Mean"})
            .add("match index scale", {}, {pictures[2]})
            .add("match index caption", {"Keratoconus Match Index"})
            .add("probability bars", {}, {pictures[3]})
            .add("probabilities caption", {"Keratoconus Match Probabilities"});
        expectLaidOut(pdf, 1, b.list, paper.name);
        // Portrait paper keeps the bars' full 6.35 cm; landscape leaves them at least 2 cm.
        if (paper.orientation == 1) EXPECT_NEAR(pictures[3].height(), 180, 0.01) << paper.name;  // points
        else EXPECT_GE(pictures[3].height(), 56.7) << paper.name;
    }
}

namespace {

std::shared_ptr<session::Reading> bestReading(int tag, const char* eye, float base) {
    auto r = reports_tests::sessionReading(tag, eye, tag, 5, QDateTime(QDate(2024, 3, 5), QTime(10, 40)));
    r->IOPg = base + 1;
    r->IOPCC = base + 2;
    r->CH = base + 3;
    r->CRF = base + 4;
    return r;
}

}  // namespace

TEST(SessionSequentialPage, FitsThePrintableAreaOfEveryPaper) {
    LocaleScope locale;
    const session::LiveReadings readings = {bestReading(1, "R", 20), bestReading(2, "L", 10)};
    QTemporaryDir dir;
    for (const auto& paper : ReportPapers) {
        const PrintedPdf pdf = reports_tests::PrintToPdf(paper, dir.path(), practiceSetup(),
                                                         reports::ReportFrame::Header::Session,
                                                         [&](reports::ReportFrame& frame) {
                                                             reports::PrintSessionSequential(frame, readings);
                                                         });
        const auto pictures = pdf.pictures(1);
        ASSERT_EQ(pictures.size(), 2u) << paper.name;
        Blocks b{pdf};
        b.headerAndFooter()
            .add("LEFT EYE", {"LEFT EYE"})
            .add("left cell", {"#2 - 3/5/24 10:40 AM", "11.0", "12.0", "13.0", "14.0"}, {pictures[0]})
            .add("RIGHT EYE", {"RIGHT EYE"})
            .add("right cell", {"#1 - 3/5/24 10:40 AM", "21.0", "22.0", "23.0", "24.0"}, {pictures[1]});
        expectLaidOut(pdf, 1, b.list, paper.name);
    }
}

namespace {

bool isWhite(QRgb p) { return (p & 0xFFFFFF) == 0xFFFFFF; }

// Pixels of colour in a square of the given half side around (x, y).
int countAround(const QImage& image, QPoint at, int half, QColor colour) {
    int n = 0;
    for (int y = at.y() - half; y <= at.y() + half; ++y)
        for (int x = at.x() - half; x <= at.x() + half; ++x)
            if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF)) ++n;
    return n;
}

bool whiteAround(const QImage& image, QPoint at, int half) {
    for (int y = at.y() - half; y <= at.y() + half; ++y)
        for (int x = at.x() - half; x <= at.x() + half; ++x)
            if (!image.valid(x, y) || !isWhite(image.pixel(x, y))) return false;
    return true;
}

}  // namespace

// The eye legend's markers are outlines in the eye's colour: a triangle for
// the left eye and a circle for the right, their insides left white.
TEST(HistoryLegendMarkers, AreOutlinesWithAWhiteInside) {
    LocaleScope locale;
    reports::ReportSetup setup = practiceSetup();
    setup.trend.leftEye.shape = charting::msTriangle;
    setup.trend.leftEye.colour = Qt::red;
    setup.trend.rightEye.shape = charting::msCircle;
    setup.trend.rightEye.colour = Qt::blue;
    reports::HistoryView view;
    view.FirstDate = QDate(2024, 3, 1);
    view.LastDate = QDate(2024, 3, 20);
    QTemporaryDir dir;
    constexpr int Dpi = 1200;
    // The markers' size does not follow the paper; two papers show they are
    // drawn the same on both orientations.
    for (const auto& paper : {ReportPapers[0], ReportPapers[2]}) {
        const PrintedPdf pdf = reports_tests::PrintToPdf(
            paper, dir.path(), setup, reports::ReportFrame::Header::Patient,
            [&](reports::ReportFrame& frame) { reports::PrintHistoryReport(frame, {"TIME", "IOPG"}, view, {}); });
        std::vector<reports::PageItem> markers;
        for (const auto& item : pdf.drawn)
            if (item.kind == reports::PageItem::Kind::Box) markers.push_back(item);
        ASSERT_EQ(markers.size(), 2u) << paper.name;
        const struct {
            QColor colour;
            QPointF inner;  // a point well inside the shape, as a fraction of its box
        } expected[] = {{Qt::red, {0.5, 0.68}}, {Qt::blue, {0.5, 0.5}}};
        const QRectF area = markers[0].rect.united(markers[1].rect).adjusted(-3, -3, 3, 3);
        const QImage cut = pdf.render(1, area, Dpi);
        ASSERT_FALSE(cut.isNull()) << paper.name;
        for (size_t i = 0; i < 2; ++i) {
            const QRectF box = markers[i].rect;  // points on the paper
            const auto px = [&](QPointF pt) {
                return QPoint(int((pt.x() - area.left()) * Dpi / 72.0), int((pt.y() - area.top()) * Dpi / 72.0));
            };
            const QPointF inner(box.left() + expected[i].inner.x() * box.width(),
                                box.top() + expected[i].inner.y() * box.height());
            EXPECT_TRUE(whiteAround(cut, px(inner), 3)) << paper.name << ", marker " << i << ": filled inside";
            const QPointF bottomMiddle(box.center().x(), box.bottom());
            EXPECT_GT(countAround(cut, px(bottomMiddle), 4, expected[i].colour), 0)
                << paper.name << ", marker " << i << ": no outline at the bottom";
            int outside = 0;  // nothing drawn left of the box
            for (int y = 0; y < cut.height(); ++y)
                for (int x = 0; x < px(box.topLeft()).x() - 4; ++x) outside += isWhite(cut.pixel(x, y)) ? 0 : 1;
            EXPECT_EQ(outside, 0) << paper.name << ", marker " << i << ": wider than its box";
        }
    }
}

// A history page whose measures lie above the graph's scale: the graph's note
// about them, drawn into the graph's foot, stands clear of the eye legend
// printed under the graph, and no word of the page runs into another.
TEST(HistoryPage, OutOfScaleNoteAndEveryWordStandClearOfEachOther) {
    LocaleScope locale;
    reports::ReportSetup setup = practiceSetup();
    setup.trend.leftEye.colour = Qt::red;
    setup.trend.rightEye.colour = Qt::blue;
    reports::HistoryView view;
    view.FirstDate = QDate(2024, 3, 1);
    view.LastDate = QDate(2024, 3, 20);
    view.outOfScaleShown = true;
    std::vector<analysis::MeasureSummary> measures(2);
    for (int i = 0; i < 2; ++i) {
        measures[size_t(i)].MeasureDate = QDateTime(QDate(2024, 3, 5 + i), QTime(10, 15));
        measures[size_t(i)].Eye = i == 0 ? "R" : "L";
        measures[size_t(i)].IOPg = 75;  // above the scale's 60
    }
    QTemporaryDir dir;
    constexpr int Dpi = 300;
    for (const auto& paper : ReportPapers) {
        const PrintedPdf pdf = reports_tests::PrintToPdf(
            paper, dir.path(), setup, reports::ReportFrame::Header::Patient,
            [&](reports::ReportFrame& frame) { reports::PrintHistoryReport(frame, {"TIME", "IOPG"}, view, measures); });
        const auto pictures = pdf.pictures(1);
        ASSERT_EQ(pictures.size(), 1u) << paper.name;
        // The note is the black ink in the left half of the graph's lowest
        // twelfth, below the axis numbers and title.
        const QRectF graph = pictures[0];
        const QRectF foot(graph.left(), graph.bottom() - graph.height() / 12, graph.width() / 2, graph.height() / 12);
        const QImage cut = pdf.render(1, foot, Dpi);
        ASSERT_FALSE(cut.isNull()) << paper.name;
        const QRect ink = testing_support::InkBox(cut, cut.rect(), Qt::black);
        ASSERT_FALSE(ink.isEmpty()) << paper.name << ": no out-of-scale note";
        const auto points = [&](QPoint px) { return foot.topLeft() + QPointF(px) * 72.0 / Dpi; };
        std::vector<PageBlock> blocks{
            {"out-of-scale note", QRectF(points(ink.topLeft()), points(ink.bottomRight() + QPoint(1, 1)))}};
        for (const auto& word : pdf.words)
            if (word.page == 1) blocks.push_back({"\"" + word.text + "\"", word.box});
        ASSERT_TRUE(pdf.phrase(1, "LEFT EYE")) << paper.name;
        expectLaidOut(pdf, 1, blocks, paper.name);
        // The graph's foot with the legend, for a person to look at.
        pdf.render(1, foot.adjusted(0, 0, 0, 30), Dpi)
            .save(QDir(testing_support::testOutputDir())
                      .filePath("history-note-and-legend-" + QString(paper.name).replace(' ', '-') + ".png"));
    }
}

namespace {

// A page header as practices mostly print it: both patient data fields
// filled, the first field's value on the header's last line, at its left.
constexpr const char* FirstFieldValue = "Dr. Miriam Okafor";

reports::ReportSetup filledHeaderSetup() {
    reports::ReportSetup s = practiceSetup();
    s.patient.Name = "Moreau, Lise";
    s.patient.Number = 4471;
    s.patient.PF1 = FirstFieldValue;
    s.patient.PF2 = "Plan 0923-5518";
    return s;
}

// Whether a page shows the heading within a line (12 points) under the first
// field's value: its eye group starts at the top of that page.
bool headingAtAPageTop(const PrintedPdf& pdf, const QString& heading) {
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        const auto eye = pdf.phrase(page, heading);
        const auto field = pdf.phrase(page, FirstFieldValue);
        if (eye && field && eye->top() < field->bottom() + 12) return true;
    }
    return false;
}

}  // namespace

// Reports whose eye groups start at the top of a page, the heading over the
// group's first row, under a header with both patient data fields filled: on
// every page each word stays on the printable area and clear of every other.
TEST(EyeGroupsAtThePageTop, StandClearOfAFilledHeader) {
    LocaleScope locale;
    // On every paper the right eye's twelve measures run onto a second page,
    // where the group goes on under its repeated heading, and the left eye's
    // group starts a page.
    const QDateTime session(QDate(2024, 3, 5), QTime(10, 15));
    std::vector<reports::StoredMeasure> stored;
    std::vector<analysis::MeasureSummary> listed;
    for (int i = 1; i <= 16; ++i) {
        const QString eye = i <= 12 ? "R" : "L";
        stored.push_back(reports_tests::storedMeasure(i, eye, session, i));
        listed.push_back(reports_tests::measureSummary(i, eye));
    }
    const std::vector<std::optional<reports::ResultValues>> averages(stored.size());
    const struct {
        const char* name;
        std::function<void(reports::ReportFrame&)> print;
    } printed[] = {
        {"waveform report", [&](reports::ReportFrame& f) { reports::PrintWaveformReport(f, stored, averages, true); }},
        {"sequential report", [&](reports::ReportFrame& f) { reports::PrintSequentialReport(f, listed); }},
    };
    QTemporaryDir dir;
    for (const auto& report : printed)
        for (const auto& paper : ReportPapers) {
            const std::string where = std::string(report.name) + ", " + paper.name;
            const PrintedPdf pdf = reports_tests::PrintToPdf(paper, dir.path(), filledHeaderSetup(),
                                                             reports::ReportFrame::Header::Patient, report.print);
            ASSERT_GE(pdf.pageCount(), 2) << where;
            EXPECT_TRUE(headingAtAPageTop(pdf, "LEFT EYE")) << where;
            for (int page = 1; page <= pdf.pageCount(); ++page) {
                EXPECT_TRUE(pdf.phrase(page, FirstFieldValue)) << where << ", page " << page;
                for (const QString& fault : reports_tests::WordFaults(pdf, page))
                    ADD_FAILURE() << where << ", page " << page << ": " << fault.toStdString();
            }
        }
}

namespace {

// A value of the header's patient block: its caption, where the column starts
// (twips from the printable area's left), the value printed there, and
// whether it may be cut when it is wider than its column.
struct HeaderValue {
    const char* caption;
    int x;
    QString value;
    bool mayBeCut;
};

// The words of a page on the line under a caption, left to right.
std::vector<reports_tests::PdfWord> wordsUnder(const PrintedPdf& pdf, const QRectF& caption) {
    std::vector<reports_tests::PdfWord> found;
    for (const auto& w : pdf.words) {
        const double middle = w.box.center().y();
        if (w.page == 1 && middle > caption.bottom() && middle < caption.bottom() + caption.height())
            found.push_back(w);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
    return found;
}

std::optional<reports::PageItem> headerText(const PrintedPdf& pdf, const QString& text) {
    for (const auto& item : pdf.header)
        if (item.kind == reports::PageItem::Kind::Text && item.text == text) return item;
    return std::nullopt;
}

// Checks one line of values: every word stays left of the next column (the
// line's last inside the right margin), and each column shows its value
// from the column's start, whole or cut with an ellipsis where allowed.
void expectValuesInColumns(const PrintedPdf& pdf, const std::vector<HeaderValue>& line, const std::string& where) {
    const auto caption = headerText(pdf, QString::fromLatin1(line.front().caption));
    ASSERT_TRUE(caption) << where;
    const auto columnX = [&](size_t i) { return pdf.printable.left() + line[i].x / 20.0; };
    const auto columnEnd = [&](size_t i) {
        return i + 1 < line.size() ? columnX(i + 1) : pdf.printable.right() - 567 / 20.0;
    };
    std::vector<QStringList> shown(line.size());
    std::vector<double> starts(line.size(), -1);
    for (const auto& word : wordsUnder(pdf, caption->rect)) {
        size_t column = 0;
        while (column + 1 < line.size() && columnX(column + 1) <= word.box.left() + 0.5) ++column;
        EXPECT_LE(word.box.right(), columnEnd(column) + 0.25)
            << where << ": \"" << word.text.toStdString() << "\" of " << line[column].caption << " runs to "
            << word.box.right() << ", past " << columnEnd(column);
        if (shown[column].isEmpty()) starts[column] = word.box.left();
        shown[column] << word.text;
    }
    for (size_t i = 0; i < line.size(); ++i) {
        const HeaderValue& v = line[i];
        const QString text = shown[i].join(' ');
        EXPECT_NEAR(starts[i], columnX(i), 1.0) << where << ": " << v.caption << " does not start at its column";
        const bool cut = text.size() > 1 && text.endsWith(QChar(0x2026)) && v.value.startsWith(text.chopped(1));
        if (text != v.value) {
            EXPECT_TRUE(v.mayBeCut && cut) << where << ": " << v.caption << " shows \"" << text.toStdString() << "\"";
        }
    }
}

}  // namespace

// The patient block with the longest name the patient editor takes (100
// characters of last name, 100 of first name), the longest race and a birth
// date a little wider than its column: every value keeps to its column and the
// page; a value that fits keeps the header's size, a wider one is printed
// smaller, and only a name or race too long for that is cut with an ellipsis.
TEST(PatientHeaderValues, KeepToTheirColumnsAndThePageOnEveryPaper) {
    LocaleScope locale;
    const struct {
        const char* kind;
        QString name, birthDate, race;
    } patients[] = {
        {"widest letters", QString(100, 'W') + ", " + QString(100, 'M'), "12/31/1961", QString(50, 'W')},
        {"long words",
         "Featherstonehaugh-Wolfeschlegelsteinhausenbergerdorff Cholmondeley-Marjoribanks Worthington-Smithson, "
         "Maximiliana Theodora Evangeline Wilhelmina Bartholomea Konstantina Alexandrovna Gwendolyn Rosamunden",
         "07. 11. 1929.", "Native Hawaiian or Other Pacific Islander"},
        {"a short name", "Moreau, Lise", "12/31/1961", "Native Hawaiian or Other Pacific Islander"},
    };
    QTemporaryDir dir;
    for (const auto& patient : patients)
        for (const auto& paper : ReportPapers) {
            const std::string where = std::string(patient.kind) + ", " + paper.name;
            reports::ReportSetup setup = practiceSetup();
            setup.patient = {patient.name, 12345, patient.birthDate, "Female", patient.race,
                             QString(20, 'W'), "Plan 0923-5518 MMMMM"};
            const PrintedPdf pdf = reports_tests::PrintToPdf(paper, dir.path(), setup,
                                                             reports::ReportFrame::Header::Patient,
                                                             [](reports::ReportFrame&) {});
            ASSERT_GE(pdf.pageCount(), 1) << where;
            expectValuesInColumns(pdf,
                                  {{"Name", 567, patient.name, true},
                                   {"Number", 5670, "12345", false},
                                   {"Birth Date", 6804, patient.birthDate, false},
                                   {"Sex", 7938, "Female", false},
                                   {"Race", 9072, patient.race, true}},
                                  where);
            expectValuesInColumns(pdf,
                                  {{"Patient Data Field 1", 567, setup.patient.PF1, false},
                                   {"Patient Data Field 2", 5670, setup.patient.PF2, false}},
                                  where);
            for (const QString& fault : reports_tests::WordFaults(pdf, 1))
                ADD_FAILURE() << where << ": " << fault.toStdString();
            for (const char* fits : {"12345", "Female"}) {
                const auto item = headerText(pdf, fits);
                ASSERT_TRUE(item) << where << ": " << fits;
                EXPECT_EQ(item->size, 10) << where << ": " << fits;
            }
            for (const auto& item : pdf.header) EXPECT_GE(item.size, 8) << where << ": " << item.text.toStdString();
            // Landscape paper has room for a real race whole.
            if (paper.orientation == 2 && patient.race.contains(' ')) {
                EXPECT_TRUE(pdf.phrase(1, patient.race)) << where;
            }
        }
}

namespace {

// The texts drawn on a page, in the order drawn.
std::vector<reports::PageItem> textsOn(const PrintedPdf& pdf, int page) {
    std::vector<reports::PageItem> found;
    for (const auto& item : pdf.drawn)
        if (item.page == page && item.kind == reports::PageItem::Kind::Text) found.push_back(item);
    return found;
}

// Checks a name the footer drew: whole, or at the smallest size cut with an
// ellipsis, and shown so on the paper; returns its box on the paper.
QRectF fittedName(const PrintedPdf& pdf, const reports::PageItem& drawn, const QString& name,
                  const std::string& where) {
    if (drawn.text != name) {
        EXPECT_TRUE(drawn.text.endsWith(QChar(0x2026)) && name.startsWith(drawn.text.chopped(1)))
            << where << ": \"" << drawn.text.toStdString() << "\" for \"" << name.toStdString() << "\"";
        EXPECT_EQ(drawn.size, 8) << where << ": cut before it was printed smallest";
    }
    EXPECT_GE(drawn.size, 8) << where;
    const auto shown = pdf.phrase(1, drawn.text);
    EXPECT_TRUE(shown) << where << ": \"" << drawn.text.toStdString() << "\" is not on the paper";
    return shown.value_or(QRectF());
}

}  // namespace

// The doctor's and the practice's names at the longest the options take (100
// characters each) keep clear of the units note and on the paper, with and
// without the pachymeter's note: printed smaller down to 8 points, past that
// cut with an ellipsis, each where a short name stands. Short names print
// whole at the footer's 10 points.
TEST(PracticeFooterNames, KeepClearOfTheUnitsNoteAndOnThePageOnEveryPaper) {
    LocaleScope locale;
    const struct {
        const char* kind;
        QString doctor, practice;
    } names[] = {
        {"short names", "Dr. Hale", "Hale Eye Care"},  // first: where every name stands
        {"widest letters", QString(100, 'W'), QString(100, 'M')},
        {"long words",
         "Prof. Dr. med. Maximiliana Theodora Evangeline Featherstonehaugh-Wolfeschlegelsteinhausenbergerdorff",
         "Augenheilkunde und Kontaktlinsenzentrum am Marienplatz Gemeinschaftspraxis Featherstonehaugh-Smither"},
    };
    QTemporaryDir dir;
    for (const bool noPachymeter : {true, false})
        for (const auto& paper : ReportPapers) {
            std::vector<QPointF> shortAt;
            for (const auto& n : names) {
                const std::string where = std::string(n.kind) + ", " + paper.name +
                                          (noPachymeter ? "" : ", with the pachymeter's note");
                reports::ReportSetup setup = practiceSetup();
                setup.DoctorName = n.doctor;
                setup.PracticeName = n.practice;
                setup.bNoPachymeter = noPachymeter;
                // A page break closes the first page with the footer, as a long report's does.
                const PrintedPdf pdf = reports_tests::PrintToPdf(
                    paper, dir.path(), setup, reports::ReportFrame::Header::Patient,
                    [](reports::ReportFrame& frame) { frame.NewReportPage(); });
                const auto drawn = textsOn(pdf, 1);
                ASSERT_EQ(drawn.size(), 3u) << where << ": the units note, the doctor and the practice";
                const QString note = drawn[0].text;
                ASSERT_TRUE(note.startsWith(UnitsNote)) << where;
                const std::vector<PageBlock> blocks = {
                    {"page header", pdf.headerBox()},
                    {"units note", pdf.phrase(1, note).value_or(QRectF())},
                    {"doctor's name", fittedName(pdf, drawn[1], n.doctor, where + ", doctor")},
                    {"practice name", fittedName(pdf, drawn[2], n.practice, where + ", practice")},
                };
                EXPECT_FALSE(blocks[1].box.isNull()) << where << ": no units note";
                expectLaidOut(pdf, 1, blocks, where.c_str());
                if (shortAt.empty()) {
                    for (size_t i : {1u, 2u}) {
                        EXPECT_EQ(drawn[i].text, i == 1 ? n.doctor : n.practice) << where;
                        EXPECT_EQ(drawn[i].size, 10) << where;
                    }
                    shortAt = {drawn[1].rect.topLeft(), drawn[2].rect.topLeft()};
                }
                // Where the line has room, names of words print whole: on
                // landscape paper, and on the practice's line, which the
                // pachymeter's note, a line higher, leaves free to the margin.
                if (n.doctor.contains(' ') && (paper.orientation == 2 || !noPachymeter)) {
                    EXPECT_EQ(drawn[2].text.toStdString(), n.practice.toStdString()) << where;
                    if (noPachymeter) {
                        EXPECT_EQ(drawn[1].text.toStdString(), n.doctor.toStdString()) << where;
                    }
                }
                for (size_t i : {1u, 2u}) {
                    const QPointF at = drawn[i].rect.topLeft(), expected = shortAt[i - 1];
                    EXPECT_TRUE(at == expected) << where << ": \"" << drawn[i].text.toStdString() << "\" stands at ("
                                                << at.x() << ", " << at.y() << "), not at (" << expected.x() << ", "
                                                << expected.y() << ")";
                }
            }
        }
}
