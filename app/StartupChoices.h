#pragma once

#include <QString>
#include <functional>

namespace app {

// The decisions of start-up that depend only on what the settings hold and on
// what exists on the machine, kept apart from the window so that they can be
// checked case by case.

inline constexpr int LastComPort = 16;
inline const QString DefaultSerialSettings = QStringLiteral("115200,n,8,1");

// The lowest of COM1..COM16 for which exists() is true; 0 when none is.
int FirstExistingPort(const std::function<bool(int port)>& exists);

struct PortChoice {
    int comPortNumber = 0;     // 0: no serial port
    bool setControl = false;   // give the number to the serial control
};

// With no port at all the number is 0 and the control keeps its own, whatever
// [Device] "Port" holds. Otherwise a stored port is used as it is, even when
// that port does not exist here; an empty one gives the first existing port.
// A stored value that is not a whole number from 1 to 16 (the options only
// ever store such numbers) counts as empty.
PortChoice ChoosePort(int firstExistingPort, const QString& storedPort);

struct DatabasePathChoice {
    QString path;
    bool firstStart = false;  // nothing was stored and the default file is missing
    bool writeBack = false;   // store path as [Main] "DBFileName"
};

// storedPath is [Main] "DBFileName" ("" when missing or empty). A stored path
// whose file name cannot be a file name gives the default path for this run
// only; nothing stored gives the default path, which is then stored.
DatabasePathChoice ChooseDatabasePath(const QString& storedPath, const QString& defaultPath,
                                      bool defaultFileExists);

// The question asked when the database's folder cannot be reached.
QString FolderQuestionText(bool networkFolder);

}  // namespace app
