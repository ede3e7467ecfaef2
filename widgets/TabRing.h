#pragma once

class QWidget;

namespace app {

// The control Tab (next) or Shift+Tab (!next) goes to from `from` when the
// keys go round the controls of `ring` alone, as in a window of its own: the
// next one in the focus chain inside it that takes the keys by Tab and is in
// use and shown, the first again after the last. Null when there is none.
QWidget* NextInTabRing(const QWidget* ring, const QWidget* from, bool next);

// Whether keys moving on from `from` (the control that had them) are handed on
// by the toolkit rather than by a person's Tab: a control taken out of use or
// hidden while it has the keys passes them to the next one as a Tab would.
bool KeysHandedOn(const QWidget* from);

}  // namespace app
