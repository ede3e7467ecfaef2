#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace instrument {

// A corneal-thickness reading as the instrument sends it after code 51: 25
// single readings in micrometres (0 or less is a failed reading), then their
// average and standard deviation, 27 values separated by commas.
struct PachyReadingRecord {
    static constexpr int kReadings = 25;
    static constexpr int kValues = kReadings + 2;

    std::array<QString, kReadings> readingTexts;   // each value as sent
    std::array<std::int32_t, kReadings> readings{}; // the same as whole numbers
    float average = 0;
    float sd = 0;

    // The smallest of the 25 readings (failed ones included).
    std::int32_t lowest() const;

    // Decodes the message text; false (record untouched) unless it holds exactly
    // 27 values and the average and deviation are finite. Each value is read
    // from its start; a value without digits counts as 0.
    static bool decode(const QByteArray& message, PachyReadingRecord& record);
};

// How long a pachymeter reading may take, from the stored setting
// [Device] ProbeReadingTimeOut: a whole number of seconds from 1 to 300; any
// other value, or none, gives a minute. In milliseconds.
int ProbeReadingTimeOutMs(const QString& stored);

}  // namespace instrument
