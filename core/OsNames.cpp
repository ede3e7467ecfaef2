/*
 * Turns a Windows version record into a display name and a version text. BuildOSName chooses by
 * platformId: platform 1 is named in one step, while platform 2 joins a base name, taken from the
 * version numbers, with an edition taken from the product type, suite bits, product number or
 * registry text. BuildOSVersion writes the numbers, for platform 2 alone. The functions work from
 * their arguments and keep no changing state, so they can be called in any order. A part that has
 * no name here comes back as empty text, not as an error.
 */
#include "core/OsNames.h"

namespace app {

namespace {

QString consumerName(const OsVersionRecord& r) {
    if (r.majorVersion != 4) return {};
    if (r.minorVersion == 0)
        return QStringLiteral("Microsoft Windows 95 ") +
               (r.servicePack.startsWith('C') || r.servicePack.startsWith('B') ? "OSR2" : "");
    if (r.minorVersion == 10)
        return QStringLiteral("Microsoft Windows 98 ") +
               (r.servicePack.startsWith('A') ? "Second Edition" : "");
    if (r.minorVersion == 90) return QStringLiteral("Microsoft Windows Millennium Edition");
    return {};
}

// Each name ends in a blank because BuildOSName appends the edition directly after it; keep that
// blank when adding a name.
QString ntBaseName(const OsVersionRecord& r) {
    // Used for major version 6 only, where desktop and server systems share version numbers: 6.1
    // is Windows 7 for product type 1 and Windows Server 2008 R2 for any other value.
    const bool workstation = r.productType == 1;
    if (r.majorVersion <= 3) return QStringLiteral("Microsoft Windows NT 3 ");
    if (r.majorVersion == 4) return QStringLiteral("Microsoft Windows NT 4 ");
    if (r.majorVersion == 5 && r.minorVersion == 0) return QStringLiteral("Microsoft Windows 2000 ");
    if (r.majorVersion == 5 && r.minorVersion == 1) return QStringLiteral("Microsoft Windows XP ");
    if (r.majorVersion != 6) return {};
    switch (r.minorVersion) {
    case 0: return workstation ? "Microsoft Windows Vista " : "Microsoft Windows Server 2008 ";
    case 1: return workstation ? "Microsoft Windows 7 " : "Microsoft Windows Server 2008 R2 ";
    case 2: return workstation ? "Microsoft Windows 8 " : "Microsoft Windows Server 2012 ";
    case 3: return workstation ? "Microsoft Windows 8.1 " : "Microsoft Windows Server 2012 R2 ";
    default: return {};
    }
}

// Finds the edition from one of two sources: the registry text when the record is not extended,
// otherwise the record's own fields, with the product number as a help for newer desktop systems.
QString ntEdition(const OsVersionRecord& r, std::optional<std::uint32_t> productNumber,
                  const QString& registryProductType) {
    // Without the extended fields, productType and suiteMask are not consulted. The registry text
    // is compared in upper case, so "WinNT" matches too; an unknown or empty text gives no
    // edition.
    if (!r.extended) {
        const QString type = registryProductType.toUpper();
        if (type == "WINNT") return QStringLiteral("Professional");
        if (type == "LANMANNT") return QStringLiteral("Server");
        if (type == "SERVERNT") return QStringLiteral("Advanced Server");
        return {};
    }
    if (r.productType == 1) {
        if (r.majorVersion == 5 && r.minorVersion == 1)
            return (r.suiteMask & 0x200) ? QStringLiteral("Home Edition") : QStringLiteral("Professional");
        // Version 6.1 with product number 48 ends up as "Microsoft Windows 7 Professional". An
        // absent number, or one the table does not list, leaves the edition empty, and so does a
        // 5.0 desktop system.
        if (r.majorVersion > 5 && productNumber) return ProductEditionText(*productNumber);
        return {};
    }
    if (r.productType == 3) {
        // The order decides when both bits are set: a mask of 0x82 is "DataCenter Server", not
        // "Advanced Server".
        if (r.suiteMask & 0x80) return QStringLiteral("DataCenter Server");
        if (r.suiteMask & 0x2) return QStringLiteral("Advanced Server");
        return QStringLiteral("Server");
    }
    // Other product types get no edition, though ntBaseName still gives them a server name under
    // major version 6.
    return {};
}

}  // namespace

QString BuildOSName(const OsVersionRecord& record, std::optional<std::uint32_t> productNumber,
                    const QString& registryProductType) {
    switch (record.platformId) {
    case 0: return QStringLiteral("Microsoft Win32s");
    case 1: return consumerName(record);
    // The two halves are looked up independently, so either may be empty while the other is still
    // shown.
    case 2: return ntBaseName(record) + ntEdition(record, productNumber, registryProductType);
    default: return {};
    }
}

// Gives "major.minor.build" and, from major version 5 on, the service pack text and its own
// numbers: "6.1.7601 Service Pack 1 1.0". With an empty service pack text its place stays empty,
// leaving two blanks before the numbers.
QString BuildOSVersion(const OsVersionRecord& record) {
    if (record.platformId != 2) return {};
    QString text = QStringLiteral("%1.%2.%3")
                       .arg(record.majorVersion)
                       .arg(record.minorVersion)
                       .arg(record.buildNumber);
    if (record.majorVersion >= 5) {
        // A QString can hold NUL characters, so the text is cut at the first one; otherwise that
        // character and whatever follows it would land in the result.
        const qsizetype nul = record.servicePack.indexOf(QChar(0));
        text += QStringLiteral(" %1 %2.%3")
                    .arg(nul < 0 ? record.servicePack : record.servicePack.left(nul))
                    .arg(record.servicePackMajor)
                    .arg(record.servicePackMinor);
    }
    return text;
}

QString ProductEditionText(std::uint32_t productNumber) {
    // The numbers are unsigned 32-bit because the last entry, 0xABCDABCD, does not fit a signed
    // int. The texts must stay within Latin-1, as they are converted with fromLatin1.
    static const struct { std::uint32_t number; const char* text; } editions[] = {
        {0, "An unknown product"}, {1, "Ultimate Edition"}, {2, "Home Basic Edition"},
        {3, "Home Premium Edition"}, {4, "Enterprise Edition"}, {5, "Home Basic Edition N"},
        {6, "Business Edition"}, {7, "Server Standard Edition (full installation)"},
        {8, "Server Datacenter Edition (full installation)"}, {9, "Small Business Server"},
        {10, "Server Enterprise Edition (full installation)"}, {11, "Starter Edition"},
        {12, "Server Datacenter Edition (core installation)"},
        {13, "Server Standard Edition (core installation)"},
        {14, "Server Enterprise Edition (core installation)"},
        {15, "Server Enterprise Edition for Itanium-based Systems"}, {16, "Business Edition N"},
        {17, "Web Server Edition"}, {18, "Cluster Server Edition"}, {19, "Home Server Edition"},
        {20, "Storage Server Express Edition"}, {21, "Storage Server Standard Edition"},
        {22, "Storage Server Workgroup Edition"}, {23, "Storage Server Enterprise Edition"},
        {24, "Server for Small Business Edition"}, {25, "Small Business Server Premium Edition"},
        {26, "Home Premium Edition N"}, {27, "Enterprise Edition N"}, {28, "Ultimate Edition N"},
        {29, "Web Server Edition (core installation)"},
        {30, "Windows Essential Business Server Management Server"},
        {31, "Windows Essential Business Server Security Server"},
        {32, "Windows Essential Business Server Messaging Server"}, {33, "Server Foundation"},
        {34, "Home Premium Server"},
        {35, "Server without Hyper-V for Windows Essential Server Solution"},
        {36, "Server Standard Edition (full installation)"},
        {37, "Server Datacenter Edition without Hyper-V (full installation)"},
        {38, "Server Enterprise Edition without Hyper-V (full installation)"},
        {39, "Server Datacenter Edition without Hyper-V (core installation)"},
        {40, "Server Standard Edition without Hyper-V (core installation)"},
        {41, "Server Enterprise without Hyper-V (full installation)"}, {42, "Microsoft Hyper-V Server"},
        {43, "Storage Server Express (core installation)"},
        {44, "Storage Server Standard (core installation)"},
        {45, "Storage Server Workgroup (core installation)"},
        {46, "Storage Server Enterprise (core installation)"}, {47, "Starter Edition N"},
        {48, "Professional"}, {49, "Professional N"}, {51, "Server For SB Solutions"},
        {52, "Server Solutions Premium"}, {53, "Server Solutions Premium (core installation)"},
        {54, "Server For SB Solutions EM"}, {55, "Server For SB Solutions EM"},
        {56, "Multipoint Server"}, {57, "Windows MultiPoint Server (core installation)"},
        {59, "Windows Essential Server Solution Management"},
        {60, "Windows Essential Server Solution Additional"},
        {61, "Windows Essential Server Solution Management SVC"},
        {62, "Windows Essential Server Solution Additional SVC"},
        {63, "Small Business Server Premium (core installation)"}, {64, "Server Hyper Core V"},
        {65, "Embedded"}, {66, "Starter Edition E"}, {67, "Home Basic Edition E"},
        {68, "Home Premium Edition E"}, {69, "Professional E"}, {70, "Enterprise Edition E"},
        {71, "Ultimate Edition E"}, {72, "Server Enterprise (evaluation installation)"},
        {80, "Server Datacenter (evaluation installation)"},
        {84, "Enterprise N (evaluation installation)"},
        {95, "Storage Server Workgroup (evaluation installation)"},
        {96, "Storage Server Standard (evaluation installation)"}, {98, "N"}, {99, "China"},
        {100, "Single Language"}, {101, "Pro"}, {103, "Professional with Media Center"},
        {0xABCDABCDu, "Unlicensed"},
    };
    // A plain search from the top, so the table needs no sorting, but of two entries with the same
    // number the first would win.
    for (const auto& e : editions)
        if (e.number == productNumber) return QString::fromLatin1(e.text);
    // The table has gaps, such as 50 and 58, and those numbers give empty text. Number 0 is
    // different: it is listed and gives "An unknown product".
    return {};
}

}  // namespace app
