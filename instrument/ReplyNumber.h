#pragma once

#include <QByteArrayView>

namespace instrument {

// The number at the start of a piece of reply text, read the forgiving way the
// instrument's texts need: leading blanks skipped, then an optional sign, digits,
// an optional fraction and exponent, up to the first byte that cannot continue
// the number. Text without digits gives 0. Never fails; a value too large for a
// double gives the largest finite double of its sign.
double leadingNumber(QByteArrayView text);

}  // namespace instrument
