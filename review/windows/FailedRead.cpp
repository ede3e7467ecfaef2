/*
 * Puts the error's number into a critical message with a single OK button, and returns silently on
 * 0.
 */
#include "review/windows/FailedRead.h"

#include "core/Prompts.h"

#include <QString>

namespace review {

void TellFailedRead(app::Prompts& prompts, int error) {
    if (error == 0) return;
    prompts.message(QStringLiteral("The measurements could not be read from the database (error %1).").arg(error),
                    app::MsgButtons::OK, app::MsgIcon::Critical);
}

}  // namespace review
