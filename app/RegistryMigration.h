#pragma once

namespace app {

class RegistryStore;

// Copies the settings that earlier releases kept in the registry (machine and
// user keys "Software\Dravex\VTN", the user's plot options under its
// "PlotOptions" key) into "Settings.ini" and "Preferences.ini", once per
// machine: "Settings.ini" [Upgrade] Done is set to "1" before anything is
// copied. A value is only copied into a key that is missing or empty; a value
// of an unexpected kind or size is skipped. The registry is never written.
void MigrateRegistrySettings();
void MigrateRegistrySettings(RegistryStore& store);

}  // namespace app
