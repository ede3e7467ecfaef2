/*
 * Builds one critical message for a failed database read from the word for what was read and the
 * error number, so the two public functions differ in that word alone.
 */
#include "patients/windows/ReadFailure.h"

#include "core/Prompts.h"

namespace {
void tell(app::Prompts& prompts, const char* what, int error) {
    prompts.message(QStringLiteral("The %1 could not be read from the database (error %2).")
                        .arg(QString::fromLatin1(what))
                        .arg(error),
                    app::MsgButtons::OK, app::MsgIcon::Critical);
}
}  // namespace

void TellPatientsReadFailure(app::Prompts& prompts, int error) { tell(prompts, "patients", error); }
void TellMeasurementsReadFailure(app::Prompts& prompts, int error) { tell(prompts, "measurements", error); }
