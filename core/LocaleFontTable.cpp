#include "core/LocaleFontTable.h"

namespace app {

LocaleFontChoice LocaleFontFor(int lcid) {
    const QString sansSerif = QStringLiteral("Microsoft Sans Serif");
    // The East Asian faces by their own names: PMingLiU, MS PGothic, Gulim, SimSun.
    const QString pMingLiU = QString::fromUtf16(u"\u65B0\u7D30\u660E\u9AD4");
    const QString msPGothic = QString::fromUtf16(u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
    const QString gulim = QString::fromUtf16(u"\uAD74\uB9BC");
    const QString simSun = QString::fromUtf16(u"\u5B8B\u4F53");
    switch (lcid) {
    case 1025: return {178, sansSerif, 8};   // Arabic (Saudi Arabia)
    case 1028: return {136, pMingLiU, 9};    // Chinese (Taiwan)
    case 1029: return {238, sansSerif, 8};   // Czech
    case 1032: return {161, sansSerif, 8};   // Greek
    case 1037: return {177, sansSerif, 8};   // Hebrew
    case 1038: return {238, sansSerif, 8};   // Hungarian
    case 1041: return {128, msPGothic, 9};   // Japanese
    case 1042: return {129, gulim, 9};       // Korean
    case 1045: return {238, sansSerif, 8};   // Polish
    case 1048: return {238, sansSerif, 8};   // Romanian
    case 1049: return {204, sansSerif, 8};   // Russian
    case 1050: return {238, sansSerif, 8};   // Croatian
    case 1051: return {238, sansSerif, 8};   // Slovak
    case 1054: return {222, sansSerif, 8};   // Thai
    case 1055: return {162, sansSerif, 8};   // Turkish
    case 1060: return {238, sansSerif, 8};   // Slovenian
    case 1066: return {163, sansSerif, 8};   // Vietnamese
    case 2052: return {134, simSun, 9};      // Chinese (PRC)
    default: return {1, QString(), 0};
    }
}

}  // namespace app
