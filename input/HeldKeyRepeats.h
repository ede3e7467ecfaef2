#pragma once

class QObject;

namespace app {

// A key held down acts once, wherever its repeats go: in the window where it
// was pressed and in any window that opens or comes forward while it is held
// (a message its press brought up, the list a toolbar button opened). Its
// repeats never press a button, focused or default, choose a row, answer a
// message or confirm a list; they still move and type where a held key is
// meant to (RepeatsAt): a held arrow walks a list, a held letter types.
//
// The window system sends each repeat as a release and a press with one time
// stamp, and the toolkit marks the two as a repeat only when it sees the
// press already waiting as it handles the release, which it does not always.
// So a press with the time stamp of the release of that key just before it is
// a repeat too. Yet a key pressed twice within one millisecond (a scanner, a
// typing macro) looks the same, and the toolkit marks it so too: a repeat
// comes only once the key has been down for the keyboard's repeat delay, so a
// press sooner than that after the key went down is a press, marked or not.
// A repeat where the key is not meant to repeat is dropped before any window
// sees it, shortcut and all; one meant to repeat goes on, marked.
//
// A Space let go on a button waits a moment for such a press, which makes it
// no release (the button's click). Whatever the person does next, a key or
// the pointer, comes after that click, and waits behind it in the window
// system's queue: a box the click opens gets it, and the keys typed after it,
// in the order typed. Keys the program sends itself come from no key of the
// keyboard and pass as they are.
namespace HeldKeyRepeats {

// Watches for as long as `owner` lives; once only while an earlier owner lives.
void install(QObject* owner);

}  // namespace HeldKeyRepeats

}  // namespace app
