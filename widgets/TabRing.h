#pragma once

class QWidget;

namespace app {

// The control Tab (next) or Shift+Tab (!next) goes to from `from` when the
// keys go round the controls of `ring` alone, as in a window of its own: the
// next one in the focus chain inside it that takes the keys by Tab and is in
// use and shown, the first again after the last. Null when there is none.
QWidget* NextInTabRing(const QWidget* ring, const QWidget* from, bool next);

}  // namespace app
