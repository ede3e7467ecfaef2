#pragma once

#include <QString>

namespace app {

// Number texts. Stored numbers (settings, the database's text fields, the
// instrument's records) always use "." as decimal point and are read the same
// way whatever the user's locale.

// The leading number of a text, "." as decimal point, whatever the locale:
// blanks, tabs and line feeds are skipped wherever they stand, then an optional
// sign, digits, one "." and an exponent part are read up to the first other
// character. A text that does not start with a number gives 0. Settings values
// ("1", "0.5", "abc") are read with it.
double ParseLeadingNumber(const QString& text);

// The same reading after the first "," is taken as the decimal point, so that
// "36,5" and "36.5" both give 36.5; never fails (0 for no number).
float ValSingle(const QString& text);

// A number text in the locale's form to the stored form: the first "," becomes ".".
QString CommaToDot(const QString& text);

// A stored number text ("12.5") to a number. The text is read with "." as
// decimal point, never through the user's locale, so a locale that groups
// thousands with "." cannot turn "12.5" into 125. A text written in the
// locale's form with `separator` as decimal point ("12,5") is read as well.
// A text that is no number gives 0 and sets *ok to false.
double ToDoubleWithSeparator(const QString& separator, const QString& text, bool* ok = nullptr);
double ToDoubleWithSeparatorIfNotDot(const QString& separator, const QString& text,
                                     bool* ok = nullptr);

}  // namespace app
