#pragma once

#include <QString>

namespace app {

// The program-wide state that the windows share for one run. main() owns the
// one instance (appContext()); tests reset it between cases.
struct AppContext {
    QString SharedDataFolder;   // no trailing "/": files in it are joined with JoinPath
    QString UserDataFolder;     // no trailing "/"
    QString DocumentsFolder;    // the user's documents, no trailing "/"; empty: none known
    int ComPortNumber = 0;      // 0: no serial port
    int CurrentPatientID = 0;   // 0: quick session or no patient open
    bool bShowKeyboard = false; // pop-up keyboard for this run
    bool bNoPachymeter = true;  // corneal-thickness controls hidden for the run
    bool bPatientListDirty = false;  // the patient list is loaded afresh at its first show anyway
};

AppContext& appContext();

}  // namespace app
