#pragma once

namespace app { class Prompts; }

// What the patient windows tell when a read of the file fails, with the engine's
// number: the patients (with their groups and races), or their measures. The
// window then goes on with nothing of that read, never with part of it.
void TellPatientsReadFailure(app::Prompts& prompts, int error);
void TellMeasurementsReadFailure(app::Prompts& prompts, int error);
