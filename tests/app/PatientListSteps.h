/*
 * Builds a step for ModalWatch that looks up the patient's row when the list is showing, not when
 * the step is made.
 */
#pragma once

#include "patients/windows/PatientTableModel.h"
#include "patients/windows/frmSelectPatient.h"
#include "tests/app/ModalWatch.h"
#include "tests/support/PersonClick.h"

#include <QTreeView>

#include <functional>

// Steps for the shown patient list: clicks the patient's row and presses Open.
inline std::function<void(QWidget*)> openPatientFromList(int patientId) {
    return [patientId](QWidget* w) {
        auto* list = static_cast<frmSelectPatient*>(w);
        QTreeView* v = list->listView();
        const QPoint at = v->visualRect(list->listModel()->index(list->listModel()->rowOfPatient(patientId), 0)).center();
        // visualRect gives viewport coordinates, so the viewport takes the click; a refused click
        // returns before Open.
        ASSERT_TRUE(testing_support::clickAsPerson(v->viewport(), at));
        clickButton(list, "cmdOpen");
    };
}
