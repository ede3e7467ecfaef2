/*
 * Puts readings into a real database, opens the review window over them and drives it with mouse
 * presses. A test adds its rows first, then calls open, which loads the patient's measures, and
 * then uses the press helpers. These find controls by object name and report a press that could
 * not be made by returning false. The read-back helpers take their answers from the window's
 * labels and its model, so a test can compare what is shown with what is held.
 */
#include "tests/review/ReviewFixture.h"

#include "review/windows/MeasureList.h"
#include "review/windows/TitleBar.h"
#include "tests/support/PersonClick.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace review_tests {

// The curve is height * exp(-d * d) on a floor of 20, with d counted in steps of 25 samples. For
// peak 140 and height 700, sample 140 is 720 and sample 165 is 258 + 20 = 278.
QString bellSamples(int peak, int height) {
    QStringList parts;
    for (int i = 0; i < 400; ++i) {
        const double d = (i - peak) / 25.0;
        parts << QString::number(static_cast<int>(std::lround(height * std::exp(-d * d))) + 20);
    }
    return parts.join(",");
}

QString waveformValues(int count) {
    QStringList parts;
    for (int i = 0; i < count; ++i) parts << QString::number(0.5 + i, 'f', 3);
    return parts.join(",");
}

// Adds a new group on each call, then a patient in it. The group's id is read before the second
// insert, because lastInsertId then moves on to the patient. EXPECT is used since ASSERT cannot
// return from a function that gives a value.
int addGroupPatient(db::Database& db, const QString& name, bool readOnlyGroup) {
    EXPECT_EQ(db.Execute("INSERT INTO Groups ([Group], ReadOnly) VALUES (?, ?)",
                         {readOnlyGroup ? QStringLiteral("Archive") : QStringLiteral("Clinic"), readOnlyGroup}),
              0);
    const qint64 group = db.lastInsertId();
    EXPECT_EQ(db.Execute("INSERT INTO Patients (GroupID, Name, ID, RaceID) VALUES (?, ?, 1, 1)", {group, name}), 0);
    return static_cast<int>(db.lastInsertId());
}

// The values are bound by position, so v must keep the order of the column list: 22 here and 10
// averages below fill the 32 question marks, while the serial number and VTNSoftware are literals
// in the SQL. The defaults replace only a QVariant that was not set; one holding an empty string
// counts as set and is stored as it is.
int addReading(db::Database& db, int patientId, const Reading& r) {
    QVariantList v{r.number,
                   r.measured.isValid() ? r.measured : r.session,
                   r.session,
                   patientId,
                   r.eye,
                   r.pcSoftware,
                   r.ws,
                   r.iopcc,
                   r.iopg,
                   r.ch,
                   r.crf,
                   r.best,
                   r.pressure.isValid() ? r.pressure : QVariant(bellSamples(120, 600)),
                   r.applanation.isValid() ? r.applanation : QVariant(bellSamples(140, 700)),
                   r.timeIn,
                   r.timeOut,
                   r.meds,
                   r.conditions,
                   r.notes1,
                   r.notes2,
                   r.indexes.isValid() ? r.indexes : QVariant(waveformValues()),
                   r.generation};
    // Averages that are not given take the value of ws, so a plain Reading stores 8 in all ten
    // columns.
    for (int i = 0; i < 10; ++i)
        v << (static_cast<size_t>(i) < r.averages.size() ? r.averages[static_cast<size_t>(i)] : QVariant(r.ws));
    const int rc = db.Execute(
        "INSERT INTO Measures (MeasureNumber, MeasureDate, SessionDate, PatientID, Eye, VTNSerialNumber, "
        "VTNSoftware, PCSoftware, QualityIndex, IOPCC, IOPG, CH, CRF, BestWeighted, Pressure, Applanation, TimeIn, "
        "TimeOut, Meds, Conditions, Notes1, Notes2, Indexes, VTN_Generation, IA_IOPCC, IA_IOPG, IA_CH, IA_CRF, "
        "IA_WS, SA_IOPCC, SA_IOPG, SA_CH, SA_CRF, SA_WS) VALUES (?, ?, ?, ?, ?, 'A1234', '1.0', ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        v);
    EXPECT_EQ(rc, 0) << db.lastErrorText().toStdString();
    return static_cast<int>(db.lastInsertId());
}

void NavigatorDouble::closeAllChildWindows() {
    ++closeAllCount;
    if (child) child->close();
}

// The base class goes first because the folder used below comes from it. Both paths end in a slash
// since file names are simply appended. The settings file is closed on leaving this method, so it
// is complete on disk before a test opens the window.
void ReviewWindowTest::SetUp() {
    SeededFile::SetUp();
    shared = folder.file("shared/");
    user = folder.file("user/");
    QDir().mkpath(shared);
    QDir().mkpath(user);
    context.SharedDataFolder = shared;
    context.UserDataFolder = user;
    context.bNoPachymeter = true;
    QFile settings(shared + "Settings.ini");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[PlotOptions]\r\n000=IOPg\r\n001=IOPcc\r\n002=CH\r\n003=CRF\r\n"
                   "[IOPg]\r\nReadOnly=1\r\nX=TIME\r\nY=IOPG\r\n[IOPcc]\r\nReadOnly=1\r\nX=TIME\r\nY=IOPCC\r\n"
                   "[CH]\r\nReadOnly=1\r\nX=TIME\r\nY=CH\r\n[CRF]\r\nReadOnly=1\r\nX=TIME\r\nY=CRF\r\n");
}

// The window holds on to the database, context and prompts, so it goes while they still exist.
void ReviewWindowTest::TearDown() {
    if (window) window->close();
    window.reset();
}

// Opening again destroys the previous window. The result is false for a patient without measures,
// yet the window is still shown. Given an area, the window becomes a child inside it while the
// unique_ptr also owns it, so the area must not be destroyed before the window is.
bool ReviewWindowTest::open(int patientId, QMdiArea* area) {
    window = std::make_unique<frmViewMeasurements>(db, context, prompts, forms, navigator, status);
    navigator.child = window.get();
    window->load();
    context.CurrentPatientID = patientId;
    const bool any = window->LoadMeasurements(patientId);
    if (area) {
        area->addSubWindow(window.get(), Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint)->showMaximized();
    } else {
        window->resize(1100, 760);
        window->show();
    }
    QApplication::processEvents();
    return any;
}

bool ReviewWindowTest::click(const QString& name) {
    auto* button = control<QAbstractButton>(name);
    if (button && !unfoldPanelOf(button)) return false;
    return testing_support::clickAsPerson(button);  // fails the test when there is no such button
}

// A control in a folded panel is reached as a person reaches it: the panel's
// button unfolds it first.
bool ReviewWindowTest::unfoldPanelOf(QWidget* control) {
    for (QWidget* w = control->parentWidget(); w && w != window.get(); w = w->parentWidget()) {
        auto* bar = qobject_cast<TitleBar*>(w);
        // An open panel is passed over, as pressing its button would fold it.
        if (!bar || bar->Expanded()) continue;
        if (!testing_support::clickAsPerson(bar->findChild<QWidget*>("cmdExpand"))) return false;
        QApplication::processEvents();
    }
    return true;
}

bool ReviewWindowTest::clickRow(int row) {
    auto* list = control<MeasureList>("lvwMeasurements");
    // Scrolling comes before rowRect, since it moves the row within the viewport.
    list->scrollToRow(row);  // a person scrolls a row into view to click it
    const QRect r = list->rowRect(row);
    return testing_support::clickAsPerson(list->viewport(), QPoint(r.right() - 10, r.center().y()));
}

bool ReviewWindowTest::clickCheckBox(int row) {
    auto* list = control<MeasureList>("lvwMeasurements");
    list->scrollToRow(row);
    return testing_support::clickAsPerson(list->viewport(), list->checkBoxRect(row).center());
}

namespace {

// The popup menu once it is up as a person sees it: what the window system
// had to say about its showing (it makes the menu the window the keys go to)
// has been dealt with, so a key pressed on it is not followed by a late
// activation of a menu already gone.
QMenu* menuUp() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu) QApplication::processEvents();
    return menu;
}

}  // namespace

// The press does not return while the menu is open, so the timer has to run before it. It polls
// every 10 ms and stops before onMenu acts, so onMenu runs once. onMenu must close the menu, or
// the press would not come back.
bool ReviewWindowTest::rightClickRow(int row, const std::function<void(QMenu*)>& onMenu) {
    bool up = false;
    QTimer watch;  // the menu's own loop runs it once the menu is up
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMenu* menu = menuUp();
        if (!menu) return;
        watch.stop();
        up = true;
        onMenu(menu);
    });
    watch.start(10);
    auto* list = control<MeasureList>("lvwMeasurements");
    list->scrollToRow(row);
    if (!testing_support::clickAsPerson(list->viewport(), list->rowRect(row).center(), Qt::RightButton)) return false;
    EXPECT_TRUE(up) << "no menu on row " << row;
    return up;
}

bool ReviewWindowTest::chooseFromRowMenu(int row, const QString& caption) {
    bool chosen = false;
    const bool up = rightClickRow(row, [&](QMenu* menu) {
        for (QAction* item : menu->actions())
            if (item->text() == caption) chosen = testing_support::clickAsPerson(menu, menu->actionGeometry(item).center());
        // Without a matching item the menu is closed here, to let the press in rightClickRow
        // return.
        if (!chosen) menu->close();
    });
    // A menu that did not come up has already been reported by rightClickRow, so only a missing
    // choice fails here.
    EXPECT_TRUE(!up || chosen) << "no item " << caption.toStdString();
    return up && chosen;
}

bool ReviewWindowTest::selectTab(int index) {
    const bool pressed = testing_support::clickTab(control<QTabWidget>("tbsGraph")->tabBar(), index);
    QApplication::processEvents();
    return pressed;
}

bool ReviewWindowTest::chooseView(int index) {
    return click(QStringLiteral("opSignalAnalysis(%1)").arg(index));
}

// A missing label fails the test as well as giving an empty string, so a check for empty text
// cannot pass on a wrong name.
QString ReviewWindowTest::text(const QString& labelName) {
    if (auto* label = window->findChild<QLabel*>(labelName)) return label->text();
    ADD_FAILURE() << "no label " << labelName.toStdString();
    return {};
}

std::vector<bool> ReviewWindowTest::checks() const {
    std::vector<bool> out;
    for (const auto& r : window->model().rows) out.push_back(r.Checked);
    return out;
}

std::vector<int> ReviewWindowTest::overlay() const {
    std::vector<int> out;
    const auto& list = window->model().OverlayList;
    // OverlayList counts from 1, unlike the model's rows.
    for (int i = 1; i <= list.Count(); ++i) out.push_back(list.List(i));
    return out;
}

}  // namespace review_tests
