/*
 * Checks how a Windows name and version text are built from a version record, and what SysInfo
 * reports about the running system. The name tests fill in records by hand, so they do not depend
 * on the system they run on. The SysInfo test installs a registry store in memory for the whole
 * process and must take it out again at its end.
 */
#include "core/AppContext.h"
#include "core/Registry.h"
#include "core/SysInfo.h"

#include <gtest/gtest.h>

namespace {

// Platform 2 is the NT family. Fields not set here keep the record's defaults, and the tests
// change them as needed.
app::OsVersionRecord nt(std::uint32_t major, std::uint32_t minor, std::uint8_t productType,
                        std::uint16_t suite = 0) {
    app::OsVersionRecord r;
    r.platformId = 2;
    r.majorVersion = major;
    r.minorVersion = minor;
    r.productType = productType;
    r.suiteMask = suite;
    return r;
}

}  // namespace

TEST(OsNames, NameFromVersionProductTypeAndProductNumber) {
    app::OsVersionRecord old = nt(5, 0, 1);
    // Without the extended part the product type is not used, and the registry text decides:
    // "lanmannt" gives "Server" although the type is 1.
    old.extended = false;
    app::OsVersionRecord win95;
    win95.platformId = 1;
    win95.majorVersion = 4;
    win95.servicePack = "C";
    // The copy keeps platform 1 and major version 4. The minor version 10 makes it Windows 98, and
    // the letter in servicePack picks the edition: "C" is OSR2 for 95, "A" is Second Edition for
    // 98.
    app::OsVersionRecord win98 = win95;
    win98.minorVersion = 10;
    win98.servicePack = "A";
    app::OsVersionRecord win32s;
    // The version picks the base name and the product type the family: 6.1 is Windows 7 for type 1
    // but Server 2008 R2 for type 3. The edition comes from the product number if there is one,
    // else from the suite bits, such as 0x200 for Home Edition. A part that is not known is left
    // out, so version 10 gives just "Professional", and Vista without an edition ends in a space.
    const struct {
        const char* what;
        app::OsVersionRecord record;
        std::optional<std::uint32_t> product;
        const char* registryType;
        const char* name;
    } cases[] = {
        {"7 Professional", nt(6, 1, 1), 48, "", "Microsoft Windows 7 Professional"},
        {"XP Home", nt(5, 1, 1, 0x200), std::nullopt, "", "Microsoft Windows XP Home Edition"},
        {"XP Pro", nt(5, 1, 1), std::nullopt, "", "Microsoft Windows XP Professional"},
        {"10 has no base name", nt(10, 0, 1), 48, "", "Professional"},
        {"2008 R2 datacenter", nt(6, 1, 3, 0x80), std::nullopt, "",
         "Microsoft Windows Server 2008 R2 DataCenter Server"},
        {"2012 advanced", nt(6, 2, 3, 0x2), std::nullopt, "", "Microsoft Windows Server 2012 Advanced Server"},
        {"domain controller", nt(6, 3, 2), std::nullopt, "", "Microsoft Windows Server 2012 R2 "},
        {"unknown product", nt(6, 0, 1), 50, "", "Microsoft Windows Vista "},
        {"no product information", nt(6, 0, 1), std::nullopt, "", "Microsoft Windows Vista "},
        {"basic record", old, std::nullopt, "lanmannt", "Microsoft Windows 2000 Server"},
        {"95 OSR2", win95, std::nullopt, "", "Microsoft Windows 95 OSR2"},
        {"98 SE", win98, std::nullopt, "", "Microsoft Windows 98 Second Edition"},
        {"Win32s", win32s, std::nullopt, "", "Microsoft Win32s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::BuildOSName(c.record, c.product, c.registryType), QString(c.name)) << c.what;
    EXPECT_EQ(app::ProductEditionText(0xABCDABCDu), "Unlicensed");
    // A product number without an edition text gives empty text, not an error.
    EXPECT_EQ(app::ProductEditionText(58), "");
}

TEST(OsNames, VersionTextCarriesTheServicePackFromVersion5) {
    app::OsVersionRecord seven = nt(6, 1, 1);
    seven.buildNumber = 7601;
    // The service pack text ends at the null, so "junk" must not appear. The closing "1.0" is the
    // pack's own major and minor version.
    seven.servicePack = QString("Service Pack 1") + QChar(0) + "junk";
    seven.servicePackMajor = 1;
    EXPECT_EQ(app::BuildOSVersion(seven), "6.1.7601 Service Pack 1 1.0");
    app::OsVersionRecord four = nt(4, 0, 1);
    four.buildNumber = 1381;
    EXPECT_EQ(app::BuildOSVersion(four), "4.0.1381");
    app::OsVersionRecord consumer;
    // Platform 1 gets no version text at all.
    consumer.platformId = 1;
    EXPECT_EQ(app::BuildOSVersion(consumer), "");
}

TEST(SysInfo, ThisSystemCountsAsACurrentNtSystem) {
    app::MemoryRegistryStore store;
    app::setRegistryStore(&store);
    const app::SysInfo info(app::appContext());
    EXPECT_TRUE(info.WinNTPlatform());
    EXPECT_GT(info.dwMajorVersion(), 5u);
    EXPECT_FALSE(info.ComputerName().isEmpty());
    EXPECT_FALSE(info.CurrentUserName().isEmpty());
    EXPECT_TRUE(info.TempPath().endsWith('/'));
    EXPECT_GT(info.dwTotalPhys(), 0u);
    EXPECT_LE(info.dwMemoryLoad(), 100u);
    // The store is still empty, so these are the answers for missing values: empty text and -1.
    EXPECT_EQ(info.RegisteredOwner(), "");
    EXPECT_EQ(info.DVDRegion(), -1);

    app::Registry reg(store);
    reg.setRootKey(app::RegistryRoot::LocalMachine);
    reg.OpenKey("Software\\Microsoft\\Windows NT\\CurrentVersion", true);
    reg.WriteString("RegisteredOwner", "Practice");
    reg.WriteInteger("DVD Region", 2);
    // The values were written after info was built, so SysInfo reads the registry at each call and
    // keeps no copy from its start.
    EXPECT_EQ(info.RegisteredOwner(), "Practice");
    EXPECT_EQ(info.DVDRegion(), 2);
    // The store is a local variable, so the process must let go of its address before the test
    // returns.
    app::setRegistryStore(nullptr);
}
