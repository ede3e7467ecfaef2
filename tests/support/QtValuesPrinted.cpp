#include "tests/support/QtValuesPrinted.h"

#include <gtest/gtest.h>
#include <string>

// As GoogleTest prints a std::string: quoted, with line breaks and other
// controls escaped, and the text itself beside it when it holds letters beyond ASCII.
void PrintTo(const QString& text, std::ostream* out) { *out << testing::PrintToString(text.toStdString()); }

void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << testing::PrintToString(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}
