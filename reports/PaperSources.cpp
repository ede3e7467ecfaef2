#include "reports/PaperSources.h"

#include <QFile>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <QVariant>

#include <algorithm>

// The driver descriptions are the one place CUPS lists a printer's trays under
// the names the filters take back as the "InputSlot" option.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/cups.h>
#include <cups/ppd.h>

namespace reports {

namespace {

// The sources the settings number themselves, by the words drivers use.
struct KnownSource {
    const char* keyword;
    int bin;
};
constexpr KnownSource KnownSources[] = {
    {"Upper", 1},         {"OnlyOne", 1},       {"Lower", 2},          {"Middle", 3},
    {"Manual", 4},        {"ManualFeed", 4},    {"Envelope", 5},       {"EnvManual", 6},
    {"Auto", 7},          {"AutoSelect", 7},    {"Tractor", 8},        {"AnySmallFormat", 9},
    {"AnyLargeFormat", 10}, {"LargeCapacity", 11}, {"Cassette", 14},   {"FormSource", 15},
};
constexpr int FirstDriverBin = 256;

int binOf(const QString& keyword, int position, const QList<PaperSource>& taken) {
    for (const KnownSource& known : KnownSources) {
        if (keyword.compare(QLatin1String(known.keyword), Qt::CaseInsensitive) != 0) continue;
        const bool used = std::any_of(taken.begin(), taken.end(), [&](const PaperSource& s) { return s.bin == known.bin; });
        if (!used) return known.bin;
    }
    return FirstDriverBin + position;
}

// The option list Qt's CUPS print engine hands to the print job with each
// document, as name and value pairs; the key is the one its own print dialog
// uses for the driver's options.
const auto CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

}  // namespace

QList<PaperSource> PaperSourcesOfDescription(const QString& ppdPath) {
    QList<PaperSource> sources;
    ppd_file_t* ppd = ppdOpenFile(QFile::encodeName(ppdPath).constData());
    if (!ppd) return sources;
    if (const ppd_option_t* slot = ppdFindOption(ppd, "InputSlot")) {
        for (int i = 0; i < slot->num_choices; ++i) {
            const ppd_choice_t& choice = slot->choices[i];
            const QString keyword = QString::fromUtf8(choice.choice);
            const QString name = QString::fromUtf8(choice.text).trimmed();
            sources.append({binOf(keyword, i, sources), name.isEmpty() ? keyword : name, keyword});
        }
    }
    ppdClose(ppd);
    return sources;
}

QList<PaperSource> SystemPaperSources(const QString& printer) {
    const char* copy = cupsGetPPD(printer.toLocal8Bit().constData());
    if (!copy) return {};
    const QString path = QFile::decodeName(copy);
    QList<PaperSource> sources = PaperSourcesOfDescription(path);
    QFile::remove(path);  // cupsGetPPD leaves a copy of its own for each call
    return sources;
}

void ChoosePaperSource(QPrinter& printer, const QList<PaperSource>& sources, int bin) {
    const auto source = std::find_if(sources.begin(), sources.end(), [bin](const PaperSource& s) { return s.bin == bin; });
    if (source == sources.end() || !printer.printEngine()) return;
    QStringList options = printer.printEngine()->property(CupsOptions).toStringList();
    const qsizetype at = options.indexOf(QStringLiteral("InputSlot"));
    if (at >= 0 && at % 2 == 0 && at + 1 < options.size()) options[at + 1] = source->keyword;
    else options << QStringLiteral("InputSlot") << source->keyword;
    printer.printEngine()->setProperty(CupsOptions, options);
}

}  // namespace reports

#pragma GCC diagnostic pop
