#pragma once

namespace app {

class Prompts;

// What a window tells when a read of the file fails, with the engine's number
// (nothing when it is 0): the patients (with their groups and races), or
// their measurements. The window then goes on with nothing of that read,
// never with part of it.
void TellPatientsReadFailure(Prompts& prompts, int error);
void TellMeasurementsReadFailure(Prompts& prompts, int error);

}  // namespace app
