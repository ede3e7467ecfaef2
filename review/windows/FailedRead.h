#pragma once

namespace app { class Prompts; }

namespace review {

// Tells the user that measurements could not be read, with the engine's
// number; nothing when error is 0. The review window and its pages say it
// alike wherever a read of the file fails.
void TellFailedRead(app::Prompts& prompts, int error);

}  // namespace review
