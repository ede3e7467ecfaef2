#pragma once

#include <QString>
#include <functional>

namespace app {
struct AppContext;
}

namespace instrument {

// Where the serial port numbered COM1 to COM16 lives on this machine.
// Settings.ini [Device] keys "COM1".."COM16" may name a device path; a missing
// or empty key falls back to the usual Linux names: COM1-4 /dev/ttyS0-3,
// COM5-12 /dev/ttyUSB0-7, COM13-16 /dev/ttyACM0-3. Other numbers have no device.
class ComPortMap {
public:
    // Reads the [Device] key of the given name; "" when it is not set.
    using DeviceKeyReader = std::function<QString(const QString& key)>;

    // Only the defaults.
    ComPortMap() = default;
    explicit ComPortMap(DeviceKeyReader reader) : reader_(std::move(reader)) {}

    // The keys of the given settings file, read afresh at every look-up so a
    // change made in the options takes effect at the next open.
    static ComPortMap fromSettingsFile(const QString& settingsIniPath);
    // The Settings.ini in the shared data folder of ctx.
    static ComPortMap fromSharedSettings(const app::AppContext& ctx);

    QString devicePath(int comNumber) const;
    static QString defaultDevicePath(int comNumber);

private:
    DeviceKeyReader reader_;
};

// True when COM<port> maps to a path that is a character device.
bool ComPortExists(int port, const ComPortMap& map);

}  // namespace instrument
