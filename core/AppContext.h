#pragma once

#include <QString>

namespace app {

// The program-wide state that the windows share for one run. main() owns the
// one instance (appContext()); tests reset it between cases.
struct AppContext {
    QString SharedDataFolder;   // ends with "/"
    QString UserDataFolder;     // ends with "/"
    int ComPortNumber = 0;      // 0: no serial port
    int CurrentPatientID = 0;   // 0: quick session or no patient open
    bool bShowKeyboard = false; // pop-up keyboard for this run
    bool bNoPachymeter = true;  // corneal-thickness controls hidden for the run
    bool bPatientListDirty = true;
};

AppContext& appContext();

}  // namespace app
