#pragma once

// A patient with a measure in the program's database, and Open on the main
// window's toolbar as a person opens the patient's measures.
#include "app/DatabaseConnection.h"
#include "app/frmMain.h"
#include "tests/analysis/SyntheticReading.h"
#include "tests/app/PatientListSteps.h"
#include "tests/support/DatabaseFiles.h"
#include "tests/support/PersonClick.h"

#include <QToolBar>

// A patient with one session of one measure, the best of its session, with a
// real reading's samples; its pressures as given (0 leaves them unset).
inline int patientWithOneSession(const QString& name, double iop = 0) {
    db::Database& db = db::DBConnection();
    const int patient = testing_db::addPatient(db, name);
    const auto reading = testing_support::syntheticReading();
    testing_db::MeasureRow row;
    row.patientId = patient;
    row.best = true;
    row.ws = 8;
    row.iopcc = row.iopg = iop;
    row.pressure = testing_db::sampleList(reading.pressure);
    row.applanation = testing_db::sampleList(reading.applanation);
    testing_db::addMeasure(db, row);
    return patient;
}

// Open on the toolbar, the patient's row and Open pressed in the list. False
// when a press was refused or the list never showed (the test has failed).
[[nodiscard]] inline bool openOnToolbar(frmMain& main, int patient) {
    ModalWatch list("frmSelectPatient", openPatientFromList(patient));
    auto* bar = main.findChild<QToolBar*>("tlbToolBar");
    if (!testing_support::clickAsPerson(bar->widgetForAction(main.toolbarButton("open")))) return false;
    EXPECT_EQ(list.shown, 1) << "the patient list showed";
    return list.shown == 1;
}
