#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

// The operating-system version record: the figures from which the readable
// system name and version are built.
struct OsVersionRecord {
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    std::uint32_t platformId = 0;  // 0 16-bit hosted, 1 consumer line, 2 NT line
    QString servicePack;           // service-pack text
    std::uint16_t servicePackMajor = 0;
    std::uint16_t servicePackMinor = 0;
    std::uint16_t suiteMask = 0;
    std::uint8_t productType = 0;  // 1 workstation, 2 domain controller, 3 server
    bool extended = true;          // suite, product type and service-pack numbers are known
};

// The readable system name ("Microsoft Windows 7 Professional"). The product
// number is the platform's product information for systems above version 5,
// when it could be had; the registry product type ("WINNT", "LANMANNT",
// "SERVERNT") is used when the record is not extended.
QString BuildOSName(const OsVersionRecord& record, std::optional<std::uint32_t> productNumber,
                    const QString& registryProductType = {});
// "major.minor.build", followed for version 5 and later by the service pack
// and its numbers; empty outside the NT line.
QString BuildOSVersion(const OsVersionRecord& record);
// The edition text of a product number; empty for a number the table lacks.
QString ProductEditionText(std::uint32_t productNumber);

}  // namespace app
