/*
 * Gathers system facts from four kinds of source: a fixed version record, Qt, calls to the
 * operating system, and registry texts. The constructor fills the version, memory and system name
 * members once, and these stay as they were for the object's life. The registry getters open the
 * registry anew through ctx_, which is held by reference, so the context must outlive the object.
 */
#include "core/SysInfo.h"

#include "core/Registry.h"
#include "core/TempFolder.h"

#include <QSysInfo>

#include <algorithm>
#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace app {

namespace {

const QString CurrentVersionKey = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion");
const QString NetworkKey = QStringLiteral("System\\CurrentControlSet\\Services\\Vxd\\VNETSUP");

// A text of the machine root; "" when the key or the value is missing.
QString machineText(const AppContext& ctx, const QString& key, const QString& name) {
    Registry reg(ctx);
    reg.setRootKey(RegistryRoot::LocalMachine);
    QString text;
    if (reg.OpenKeyReadOnly(key) && reg.ValueExists(name)) text = reg.ReadString(name);
    reg.CloseKey();
    return text;
}

// Large figures stop at the 32-bit maximum: 8589934592 bytes gives 4294967295, where a plain cast
// would wrap to 0.
std::uint32_t capped(unsigned long long bytes) {
    return static_cast<std::uint32_t>(std::min<unsigned long long>(bytes, 0xFFFFFFFFull));
}

}  // namespace

OsVersionRecord SysInfo::platformRecord() {
    OsVersionRecord r;
    // WinNTPlatform compares with this value; the record is constant and nothing is probed.
    r.platformId = 2;
    r.majorVersion = 10;
    r.minorVersion = 0;
    r.productType = 1;
    r.extended = true;
    return r;
}

SysInfo::SysInfo(const AppContext& ctx) : ctx_(ctx), version_(platformRecord()), memory_(readMemory()) {
    // No product information exists here; the name and version of the running
    // system take the place of the built texts.
    osName_ = QSysInfo::prettyProductName();
    osVersion_ = QSysInfo::kernelVersion();
}

SysInfo::Memory SysInfo::readMemory() {
    Memory m;
    struct sysinfo info {};
    // On failure every figure stays 0, the load included.
    if (::sysinfo(&info) != 0) return m;
    // The kernel counts memory in blocks of mem_unit bytes; a unit of 0 is taken as 1. The wide
    // type keeps the products below from wrapping where long has 32 bits.
    const unsigned long long unit = info.mem_unit ? info.mem_unit : 1;
    const unsigned long long total = info.totalram * unit;
    // Free memory and buffers only; the page cache counts as used.
    const unsigned long long avail = (info.freeram + info.bufferram) * unit;
    // With total 8000 and avail 2000 the load is 100 - 25 = 75. The min keeps the unsigned
    // subtraction from going below 0, and a total of 0 skips the division.
    m.load = total ? static_cast<std::uint32_t>(100 - std::min(avail, total) * 100 / total) : 0;
    m.totalPhys = capped(total);
    m.availPhys = capped(avail);
    // The page file figures are physical memory plus swap, added at full width before the cap.
    m.totalPageFile = capped(total + info.totalswap * unit);
    m.availPageFile = capped(avail + info.freeswap * unit);
    return m;
}

QString SysInfo::ComputerName() const {
    return QSysInfo::machineHostName();
}

QString SysInfo::CurrentUserName() const {
    // The record lies in static storage that a later lookup may overwrite, so the name is copied
    // out at once. A user id without an entry gives an empty text.
    const passwd* user = ::getpwuid(::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

QString SysInfo::TempPath() const {
    return GetTempFolder();
}

QString SysInfo::Comment() const { return machineText(ctx_, CurrentVersionKey, "Comment"); }
QString SysInfo::RegisteredOwner() const { return machineText(ctx_, CurrentVersionKey, "RegisteredOwner"); }
QString SysInfo::RegisteredOrganization() const {
    return machineText(ctx_, CurrentVersionKey, "RegisteredOrganization");
}
QString SysInfo::ProductID() const { return machineText(ctx_, CurrentVersionKey, "ProductID"); }
QString SysInfo::ProductName() const { return machineText(ctx_, CurrentVersionKey, "ProductName"); }
QString SysInfo::Version() const { return machineText(ctx_, CurrentVersionKey, "Version"); }
QString SysInfo::VersionNumber() const { return machineText(ctx_, CurrentVersionKey, "VersionNumber"); }
QString SysInfo::WorkGroup() const { return machineText(ctx_, NetworkKey, "WorkGroup"); }

std::int16_t SysInfo::DVDRegion() const {
    Registry reg(ctx_);
    reg.setRootKey(RegistryRoot::LocalMachine);
    std::int16_t region = -1;
    // If the key does not open, region keeps its initial -1.
    if (reg.OpenKeyReadOnly(CurrentVersionKey)) region = reg.ReadInteger("DVD Region", std::int16_t(-1));
    reg.CloseKey();
    return region;
}

}  // namespace app
