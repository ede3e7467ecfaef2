#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace instrument {

// The fault text of a status or fault number, 1 to 32; "" for any other number.
QString GetDeviceErrorText(int code);

// The answer to "status": a status code and, unless the code says the
// instrument is fit, the instrument's fault numbers.
struct DeviceStatusList {
    int statusCode = 0;
    QList<int> faults;          // in the order sent; 0 means "no fault"
    bool fit() const;           // a fit status code: the list is not read
    bool hasTonometerFault() const;
    bool hasPachymeterFault() const;

    // Reads a "status" reply as it arrived ("code,<s>,<f1>,...,<fn>" and a CR).
    static DeviceStatusList fromReply(QByteArray reply);
};

// Fault numbers 12, 16, 20 and 54 belong to the pachymeter; 0 is no fault.
bool isPachymeterFault(int faultNumber);

}  // namespace instrument
