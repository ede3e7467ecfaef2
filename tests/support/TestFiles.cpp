#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace testing_support {

namespace {
bool usable(const QString& dir) {
    if (!QDir().mkpath(dir)) return false;
    QTemporaryFile probe(dir + "/.probe-XXXXXX");
    return probe.open();
}
}  // namespace

QString testOutputDir() {
    // VELTRANO_TEST_OUTPUT when set; else "test-output" at the top of the build
    // tree the test program runs from (build/tests/<folder>/tests_<folder>),
    // found from the program itself so that a moved tree works; a tree this
    // user cannot write in (read-only, another user's) leaves its pictures in
    // the temporary folder instead.
    const QString chosen = qEnvironmentVariable("VELTRANO_TEST_OUTPUT");
    if (!chosen.isEmpty() && usable(chosen)) return chosen;
    const QString inTree = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../test-output");
    if (usable(inTree)) return inTree;
    const QString temporary = QDir::tempPath() + "/veltrano-test-output";
    QDir().mkpath(temporary);
    return temporary;
}

}  // namespace testing_support
