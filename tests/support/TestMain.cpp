// Every test executable runs with a QApplication, offscreen unless told otherwise,
// so window tests can click real controls.
#include "core/FontStandIns.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Windows are measured in the faces the program itself draws them with.
    app::InstallFontStandIns();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
