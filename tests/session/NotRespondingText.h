#pragma once

#include <QString>

namespace session_tests {

// The not-responding message, as the instrument's windows show it, written out
// here so that a wrong text in the program fails the tests.
inline const QString NotResponding = QStringLiteral(
    "ERROR: Veltrano not responding.\r\n"
    "\r\n"
    "Make sure the Veltrano is:\r\n"
    "1. Powered on.\r\n"
    "2. The serial port is properly configured and connected to the computer. Go to Options then tab 'Setup COM "
    "Port' to make a port selection.");

}  // namespace session_tests
