/*
 * Decodes the instrument's answer to a status query and sorts its fault numbers into pachymeter
 * and tonometer faults. fromReply takes the status code off the reply first and reads the rest as
 * fault numbers only when that code is not a fit one; the two fault queries then scan that list.
 * Texts are looked up separately by number, so the list may hold a number that has no text, such
 * as 54.
 */
#include "instrument/DeviceFaults.h"

#include "core/Numbers.h"
#include "instrument/ReplyCodes.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace instrument {

namespace {

// The position is the key: the text of fault n stands at index n - 1, so 12 finds the pachy 200v
// entry at index 11. Inserting or removing an entry would shift every later number.
constexpr std::array<const char*, 32> kFaultTexts = {
    "ERROR: tonometer inoperative - Call Service.",
    "ERROR: ram failure - Call Service.",
    "ERROR: prom failure - Call Service.",
    "ERROR: nvram failure - Call Service.",
    "ERROR: eeprom failure - Call Service.",
    "ERROR: x motor failure - Call Service.",
    "ERROR: y motor failure - Call Service.",
    "ERROR: z motor failure - Call Service.",
    "ERROR: home failure - Call Service.",
    "ERROR: applanation gain error - Call Service",
    "ERROR: tonometer 24v error - Call Service.",
    "ERROR: pachy 200v failure - Call Service.",
    "ERROR: positioning failure - Call Service.",
    "ERROR: left camera failure - Call Service.",
    "ERROR: right camera failure - Call Service.",
    "ERROR: pachy inoperative - Call Service.",
    "ERROR: tonometer sub failure - Call Service.",
    "ERROR: positioning sub failure - Call Service.",
    "ERROR: positioning sync failure - Call Service.",
    "ERROR: pachy comm failure - Call Service.",
    "ERROR: i2c failure - Call Service.",
    "ERROR: x home start failure - Call Service.",
    "ERROR: y home start failure - Call Service.",
    "ERROR: z home start ERROR: Call Service.",
    "ERROR: x home in failure - Call Service.",
    "ERROR: y home in failure - Call Service.",
    "ERROR: z home in failure - Call Service.",
    "ERROR: x home out failure - Call Service.",
    "ERROR: y home out failure - Call Service.",
    "ERROR: z home out failure - Call Service.",
    "ERROR: pressure xdc failure - Call Service.",
    "ERROR: watchdog failure - Call Service.",
};

}  // namespace

QString GetDeviceErrorText(int code) {
    if (code < 1 || code > static_cast<int>(kFaultTexts.size())) return {};
    return QString::fromLatin1(kFaultTexts[static_cast<size_t>(code - 1)]);
}

bool isPachymeterFault(int faultNumber) {
    return faultNumber == 12 || faultNumber == 16 || faultNumber == 20 || faultNumber == 54;
}

bool DeviceStatusList::fit() const { return isDeviceFitStatus(statusCode); }

// Any nonzero number outside the pachymeter set counts, even one without a text, such as 33. An
// empty list, as a fit status leaves it, gives false.
bool DeviceStatusList::hasTonometerFault() const {
    for (int f : faults)
        if (f != 0 && !isPachymeterFault(f)) return true;
    return false;
}

bool DeviceStatusList::hasPachymeterFault() const {
    for (int f : faults)
        if (isPachymeterFault(f)) return true;
    return false;
}

DeviceStatusList DeviceStatusList::fromReply(QByteArray reply) {
    DeviceStatusList status;
    status.statusCode = ParseReplyCodes(reply, false);  // reply becomes the list text
    if (status.fit() || reply.isEmpty()) return status;
    // Pieces that are not numbers (an empty piece after a trailing comma, noise)
    // are passed over.
    for (const QByteArray& piece : reply.split(',')) {
        // A list text of 12,0,x gives the faults 12 and 0: the zero is kept here and passed over
        // by the queries.
        bool ok = false;
        const double n = QLocale::c().toDouble(QLatin1StringView(piece.trimmed()), &ok);
        if (ok && std::isfinite(n)) status.faults.append(app::RoundHalfEvenToInt(n));
    }
    return status;
}

}  // namespace instrument
