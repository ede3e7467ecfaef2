/*
 * Checks how a COM port number becomes a device path, from the built-in defaults through the
 * overrides of a settings file to the question whether that path names a usable kind of device.
 * The tests need no real serial port: the files are temporary and the one device that exists comes
 * from the simulator.
 */
#include "tests/support/InstrumentSimulator.h"
#include "instrument/ComPortMap.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using instrument::ComPortExists;
using instrument::ComPortMap;

TEST(ComPortMap, DefaultDevicesForTheSixteenPorts) {
    // The first and last port of each default range, then numbers outside 1 to 16, which give an
    // empty path. Counting restarts at 0 in each range: port 12 is the eighth from 5, hence
    // ttyUSB7.
    const struct { int port; const char* path; } cases[] = {
        {1, "/dev/ttyS0"},   {4, "/dev/ttyS3"},    {5, "/dev/ttyUSB0"}, {12, "/dev/ttyUSB7"},
        {13, "/dev/ttyACM0"}, {16, "/dev/ttyACM3"}, {0, ""},            {17, ""}, {-1, ""},
    };
    const ComPortMap map;
    for (auto c : cases) EXPECT_EQ(map.devicePath(c.port), QString::fromLatin1(c.path)) << c.port;
}

TEST(ComPortMap, SettingsKeysNameOtherDevices) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("Settings.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only [Device] counts, so COM2 under [Main] and COM4 under [Other] must have no effect. The
    // lower-case key with spaces around its equals sign must still be found.
    file.write("[Main]\r\nCOM2=/dev/wrong\r\n[Device]\r\nPort=2\r\ncom2 = /dev/ttyUSB9\r\nCOM3=\r\n"
               "COM20=/dev/x\r\n[Other]\r\nCOM4=/dev/wrong\r\n");
    file.close();
    const ComPortMap map = ComPortMap::fromSettingsFile(ini);
    EXPECT_EQ(map.devicePath(2), "/dev/ttyUSB9");
    EXPECT_EQ(map.devicePath(3), "/dev/ttyS2");  // empty key: the default
    EXPECT_EQ(map.devicePath(4), "/dev/ttyS3");
    EXPECT_EQ(map.devicePath(20), "");           // outside COM1 to COM16
    EXPECT_EQ(ComPortMap::fromSettingsFile(dir.filePath("none.ini")).devicePath(1), "/dev/ttyS0");
}

TEST(ComPortExists, OnlyCharacterDevicesExist) {
    testing_support::InstrumentSimulator sim;
    ASSERT_TRUE(sim.isOpen());
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct { QString path; bool exists; } cases[] = {
        {sim.devicePath(), true}, {plain.fileName(), false}, {dir.path(), false}, {dir.filePath("gone"), false},
    };
    for (const auto& c : cases) {
        // Names a path for COM7 alone; the other keys get an empty string.
        const ComPortMap map([&](const QString& key) { return key == "COM7" ? c.path : QString(); });
        EXPECT_EQ(ComPortExists(7, map), c.exists) << c.path.toStdString();
        EXPECT_FALSE(ComPortExists(0, map));
    }
}
