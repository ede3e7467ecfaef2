#pragma once

#include "core/OsNames.h"

#include <QString>

#include <cstdint>

namespace app {

struct AppContext;

// Facts about the operating system. The version and memory figures and the
// system name are taken once, when the object is made; the other members ask
// again at each read. The program asks only WinNTPlatform, dwMajorVersion and
// dwMinorVersion, which here describe a current system of the NT line with a
// major version above 5 (the shared data folder and the message-window look
// of current systems).
class SysInfo {
public:
    // ctx: whose data folders hold the registry files the texts come from.
    explicit SysInfo(const AppContext& ctx);
    // The record of this platform as the callers expect to see it.
    static OsVersionRecord platformRecord();

    bool WinNTPlatform() const { return version_.platformId == 2; }
    std::uint32_t dwMajorVersion() const { return version_.majorVersion; }
    std::uint32_t dwMinorVersion() const { return version_.minorVersion; }
    std::uint32_t dwBuildNumber() const { return version_.buildNumber; }

    QString OSName() const { return osName_; }
    QString OSVersion() const { return osVersion_; }

    QString ComputerName() const;
    QString CurrentUserName() const;
    QString WindowsDirectory() const { return {}; }  // no such folder here
    QString SystemDirectory() const { return {}; }
    QString TempPath() const;

    // Texts of the registry's "CurrentVersion" key; "" when missing.
    QString Comment() const;
    QString RegisteredOwner() const;
    QString RegisteredOrganization() const;
    QString ProductID() const;
    QString ProductName() const;
    QString Version() const;
    QString VersionNumber() const;
    QString WorkGroup() const;
    std::int16_t DVDRegion() const;  // -1 when not recorded

    // Memory figures in bytes (the load in percent), capped at 32 bits.
    std::uint32_t dwMemoryLoad() const { return memory_.load; }
    std::uint32_t dwTotalPhys() const { return memory_.totalPhys; }
    std::uint32_t dwAvailPhys() const { return memory_.availPhys; }
    std::uint32_t dwTotalPageFile() const { return memory_.totalPageFile; }
    std::uint32_t dwAvailPageFile() const { return memory_.availPageFile; }
    std::uint32_t dwTotalVirtual() const { return memory_.totalVirtual; }
    std::uint32_t dwAvailVirtual() const { return memory_.availVirtual; }

private:
    const AppContext& ctx_;
    struct Memory {
        std::uint32_t load = 0, totalPhys = 0, availPhys = 0, totalPageFile = 0,
                      availPageFile = 0, totalVirtual = 0, availVirtual = 0;
    };
    static Memory readMemory();

    OsVersionRecord version_;
    Memory memory_;
    QString osName_;
    QString osVersion_;
};

}  // namespace app
