/*
 * Turns stored settings text and facts about the machine into start-up choices that the caller
 * carries out, storing nothing itself; ChoosePort expects the result of FirstExistingPort,
 * including its 0 for no port.
 */
#include "app/StartupChoices.h"

#include "core/Paths.h"

#include <QStringList>

namespace app {

int FirstExistingPort(const std::function<bool(int port)>& exists) {
    for (int port = 1; port <= LastComPort; ++port)
        if (exists(port)) return port;
    return 0;
}

PortChoice ChoosePort(int firstExistingPort, const QString& storedPort) {
    if (firstExistingPort == 0) return {};
    bool whole = false;
    // "COM3", "3.5" and "" leave whole false, and 0 or 17 fail the range below, so these all give
    // firstExistingPort; " 3 " is trimmed and gives 3.
    const int stored = storedPort.trimmed().toInt(&whole);
    if (whole && stored >= 1 && stored <= LastComPort) return {stored, true};
    return {firstExistingPort, true};
}

DatabasePathChoice ChooseDatabasePath(const QString& storedPath, const QString& defaultPath,
                                      bool defaultFileExists) {
    if (!storedPath.isEmpty()) {
        const bool usable = IsValidFileName(GetFileName(storedPath));
        // A rejected path leaves writeBack false, so the result does not ask for the stored one to
        // be replaced.
        return {usable ? storedPath : defaultPath, false, false};
    }
    return {defaultPath, !defaultFileExists, true};
}

QString FolderQuestionText(bool networkFolder) {
    const QString first = networkFolder
        ? QStringLiteral("The VTN's database is located in the network, this is unavailable at this time.")
        : QStringLiteral("The VTN's database is located in an unavailable folder.");
    const QString last = networkFolder
        ? QStringLiteral("No to quit VTN. (You must start VTN again when the network is ready to be used.)")
        : QStringLiteral("No to quit VTN.");
    return QStringList{first, QString(), QStringLiteral("Select:"),
                       QStringLiteral("Yes to use the default database location."), last}
        .join('\n');
}

}  // namespace app
