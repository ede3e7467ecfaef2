#pragma once

#include <QString>

namespace app {

// The system's temporary folder, ending with "/"; empty when there is none.
QString GetTempFolder();

}  // namespace app
