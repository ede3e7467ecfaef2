/*
 * Turns the error number of a failed read into a critical message; the two public functions differ
 * only in the noun they pass.
 */
#include "widgets/ReadFailure.h"

#include "core/Prompts.h"

#include <QString>

namespace app {

namespace {
// `what` lands in the middle of the sentence and is read as Latin-1.
void tell(Prompts& prompts, const char* what, int error) {
    if (error == 0) return;
    prompts.message(QStringLiteral("The %1 could not be read from the database (error %2).")
                        .arg(QString::fromLatin1(what))
                        .arg(error),
                    MsgButtons::OK, MsgIcon::Critical);
}
}  // namespace

void TellPatientsReadFailure(Prompts& prompts, int error) { tell(prompts, "patients", error); }
void TellMeasurementsReadFailure(Prompts& prompts, int error) { tell(prompts, "measurements", error); }

}  // namespace app
