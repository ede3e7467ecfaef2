#pragma once

#include <QString>

namespace testing_support {

// The text of a PDF file as pdftotext reads it (layout kept), pages separated
// by form feeds; empty when the file cannot be read.
QString pdfText(const QString& path);

// The number of pages of a PDF file as pdftotext reads it.
int pdfPageCount(const QString& path);

}  // namespace testing_support
