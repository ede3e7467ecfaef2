#include "tests/support/PdfText.h"

#include <QProcess>

namespace testing_support {

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPageCount(const QString& path) {
    const QString text = pdfText(path);
    if (text.isEmpty()) return 0;
    // pdftotext ends every page with a form feed.
    return static_cast<int>(text.count(QChar('\f')));
}

}  // namespace testing_support
