#include "tests/support/TestFiles.h"

#include <QDir>

namespace testing_support {

QString testOutputDir() {
#ifdef TEST_OUTPUT_DIR
    const QString dir = QStringLiteral(TEST_OUTPUT_DIR);
#else
    const QString dir = QDir::currentPath() + "/test-output";
#endif
    QDir().mkpath(dir);
    return dir;
}

}  // namespace testing_support
