#include "tests/support/PdfInfo.h"

#include <QProcess>
#include <QRegularExpression>

namespace testing_support {

namespace {
// Only against a hang: pdfinfo reads a report's file in well under a second.
constexpr int HangGuardMs = 5 * 60 * 1000;
}  // namespace

QString pdfTitle(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(HangGuardMs) || p.exitCode() != 0) return {};
    static const QRegularExpression title(QStringLiteral("^Title:[ \\t]*(.*)$"), QRegularExpression::MultilineOption);
    return title.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).trimmed();
}

}  // namespace testing_support
