#pragma once

#include <QImage>
#include <QString>

// The small pictures of the patient windows, drawn in code.
namespace PatientPictures {

// 16 x 16: a head and shoulders, blue for a male and rose for a female patient.
QImage sexIcon(bool male);
// 16 x 16 toolbar pictures by key: "search", "edit", "delete", "newpatient".
QImage toolbarPicture(const QString& key);

}  // namespace PatientPictures
