#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace db {

// A stored SampleList text ("v0,v1,...,v399") back to its 400 samples. Each field
// is read as its leading number ("." as decimal point, blanks, tabs and line
// ends skipped wherever they stand, 0 when it starts with no number) rounded halves to even. False, with values
// unchanged, when the text does not hold exactly 400 fields or a value lies
// outside the 16-bit range.
bool ParseSignalString(const QString& text, std::array<std::int16_t, 400>& values);

// The same on the text as the file holds it (UTF-8), without making a QString.
bool ParseSignalBytes(QByteArrayView text, std::array<std::int16_t, 400>& values);

// Every field of a stored SampleList text as the file holds it (UTF-8), read
// as ParseSignalBytes reads it but not rounded: the one reading of a stored
// signal text for the curves the windows and reports draw, which keep their
// own rules on how many fields a text may hold. Read from the bytes, a
// byte-order mark at the start is a character before the first number, which
// then reads as 0; decoding the text first would drop it. An empty text is
// one field.
std::vector<double> SignalFieldValues(QByteArrayView text);

}  // namespace db
