#include "reports/PaperSizes.h"

#include <algorithm>

namespace reports {

namespace {

struct PaperCode {
    int code;
    QPageSize::PageSizeId id;
    const char* name;
};
constexpr PaperCode PaperCodes[] = {
    {1, QPageSize::Letter, "Letter"}, {3, QPageSize::Tabloid, "Tabloid"}, {5, QPageSize::Legal, "Legal"},
    {7, QPageSize::Executive, "Executive"}, {8, QPageSize::A3, "A3"}, {9, QPageSize::A4, "A4"},
    {11, QPageSize::A5, "A5"}, {13, QPageSize::B5, "B5"},
};
constexpr int FirstDriverPaper = 256;  // drivers number their own forms from here
constexpr int LastStandardPaper = 255;

// The number the settings have for a standard size; 0 for a size of its own.
int standardCodeOf(const QPageSize& size) {
    for (const PaperCode& p : PaperCodes)
        if (p.id == size.id()) return p.code;
    const int windows = size.windowsId();
    return size.id() != QPageSize::Custom && windows > 0 && windows <= LastStandardPaper ? windows : 0;
}

}  // namespace

QList<PaperName> KnownPapers() {
    QList<PaperName> papers;
    for (const PaperCode& p : PaperCodes) papers.append({p.code, QString::fromLatin1(p.name), QPageSize(p.id)});
    return papers;
}

bool HasPaper(const QList<PaperName>& papers, int code) {
    return std::any_of(papers.begin(), papers.end(), [code](const PaperName& p) { return p.code == code; });
}

QList<PaperName> PapersOfSizes(const QList<QPageSize>& sizes) {
    QList<PaperName> papers;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const QPageSize& size = sizes[i];
        int code = standardCodeOf(size);
        // A second size of the same standard (a borderless Letter, say) is one of the driver's own.
        if (code == 0 || HasPaper(papers, code)) code = FirstDriverPaper + static_cast<int>(i);
        papers.append({code, size.name(), size});
    }
    return papers;
}

int PaperCodeOf(const QPageSize& size, const QList<PaperName>& papers) {
    const auto paper = std::find_if(papers.begin(), papers.end(),
                                    [&size](const PaperName& p) { return p.size.isEquivalentTo(size); });
    if (paper != papers.end()) return paper->code;
    const int standard = standardCodeOf(size);
    return standard != 0 ? standard : FirstDriverPaper;
}

}  // namespace reports
