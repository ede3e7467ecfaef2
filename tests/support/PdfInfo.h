#pragma once

#include <QString>

namespace testing_support {

// The title a PDF file carries in its document information, as pdfinfo reads
// it; empty when it has none or cannot be read.
QString pdfTitle(const QString& path);

}  // namespace testing_support
