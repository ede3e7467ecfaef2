/*
 * Asks once for a name and checks the trimmed answer, telling the user why a name is refused. It
 * does not ask again: the caller gets the outcome and takes it from there.
 */
#include "patients/windows/NewEntryName.h"

#include "core/Prompts.h"
#include "patients/Groups.h"

namespace NewEntryName {

Outcome ask(app::Prompts& prompts, Kind kind, const QStringList& existing, QString& name) {
    const bool group = kind == Kind::Group;
    const QString noun = group ? QStringLiteral("group") : QStringLiteral("race");
    app::InputRequest request;
    request.title = group ? QStringLiteral("Enter a new group name") : QStringLiteral("Enter a new race name");
    request.prompt = group ? QStringLiteral("New Group") : QStringLiteral("New Race");
    request.maxLength = 50;
    request.blockComma = true;
    const std::optional<QString> answer = prompts.input(request);
    if (!answer) return Outcome::Cancelled;
    // Set before the checks, so a refused name reaches the caller too; a cancelled box leaves name
    // as it was.
    name = answer->trimmed();
    if (group && patients::IsAllGroupName(name)) {
        prompts.message(QStringLiteral("Invalid group name.\r\nChoose another group name."), app::MsgButtons::OK,
                        app::MsgIcon::Critical);
        return Outcome::InvalidAll;
    }
    if (existing.contains(name, Qt::CaseInsensitive)) {
        // Both texts go in with one arg call, so a name that itself holds %1 is shown as typed.
        prompts.message(QStringLiteral("The %1 named \"%2\" already exists.\r\nChoose another %1 name.").arg(noun, name),
                        app::MsgButtons::OK, app::MsgIcon::Information);
        return Outcome::Exists;
    }
    return Outcome::Accepted;
}

}  // namespace NewEntryName
