#pragma once

namespace app {

struct AppContext;
class FormRegistry;

// Installs the touch pop-ups behind the hooks the windows call: the on-screen
// keyboard for text boxes, the up-down pop-up for spin controls and the date
// pop-up for date fields. Each opens only while the pop-up keyboard is on for
// the run and that pop-up is not open already.
void InstallTouchPopups(AppContext& context, FormRegistry& forms);
void RemoveTouchPopups();

}  // namespace app
