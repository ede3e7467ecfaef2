#include "reports/PrinterDescription.h"

#include <QFile>
#include <QPrintEngine>
#include <QPrinter>
#include <QVariant>

#include <algorithm>

// The driver descriptions are the one place CUPS lists a printer's trays and
// colour choices under the words the filters take back as the job's options.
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

// The words drivers give their choice of grey among their colour models.
const char* const GreyModels[] = {"Gray", "Grey", "Grayscale", "Greyscale", "KGray", "Black", "Mono", "Monochrome"};

int binOf(const QString& keyword, int position, const QList<PaperSource>& taken) {
    for (const KnownSource& known : KnownSources) {
        if (keyword.compare(QLatin1String(known.keyword), Qt::CaseInsensitive) != 0) continue;
        const bool used = std::any_of(taken.begin(), taken.end(), [&](const PaperSource& s) { return s.bin == known.bin; });
        if (!used) return known.bin;
    }
    return FirstDriverBin + position;
}

bool isGreyModel(const QString& keyword) {
    return std::any_of(std::begin(GreyModels), std::end(GreyModels),
                       [&keyword](const char* grey) { return keyword.compare(QLatin1String(grey), Qt::CaseInsensitive) == 0; });
}

// The option's choices that a job can ask for: those with a word of their own,
// each word once. CUPS finds a choice by its word in any letters and takes its
// first listing, for a job's option as for the default, so a word listed again
// names that first choice, whatever the name beside it: it is left out, and
// the choices after it keep their places in the list (their tray numbers).
template <typename Visit>
void forEachChoice(ppd_file_t* ppd, const char* option, Visit visit) {
    const ppd_option_t* found = ppdFindOption(ppd, option);
    if (!found) return;
    const QString defaultWord = QString::fromUtf8(found->defchoice);
    QStringList listed;
    for (int i = 0; i < found->num_choices; ++i) {
        const ppd_choice_t& choice = found->choices[i];
        const QString keyword = QString::fromUtf8(choice.choice).trimmed();
        if (keyword.isEmpty() || listed.contains(keyword, Qt::CaseInsensitive)) continue;
        listed << keyword;
        visit(i, keyword, QString::fromUtf8(choice.text).trimmed(),
              keyword.compare(defaultWord, Qt::CaseInsensitive) == 0);
    }
}

void readSources(ppd_file_t* ppd, PrinterDescription& description) {
    forEachChoice(ppd, "InputSlot", [&](int position, const QString& keyword, const QString& name, bool isDefault) {
        const int bin = binOf(keyword, position, description.sources);
        description.sources.append({bin, name.isEmpty() ? keyword : name, keyword});
        if (isDefault) description.defaultBin = bin;
    });
}

void readColourModels(ppd_file_t* ppd, PrinterDescription& description) {
    forEachChoice(ppd, "ColorModel", [&](int, const QString& keyword, const QString&, bool) {
        QString& model = isGreyModel(keyword) ? description.greyModel : description.colourModel;
        if (model.isEmpty()) model = keyword;
    });
}

// The option list Qt's CUPS print engine hands to the print job with each
// document, as name and value pairs; the key is the one its own print dialog
// uses for the driver's options.
const auto CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

}  // namespace

PrinterDescription ReadPrinterDescription(const QString& ppdPath) {
    PrinterDescription description;
    ppd_file_t* ppd = ppdOpenFile(QFile::encodeName(ppdPath).constData());
    if (!ppd) return description;
    readSources(ppd, description);
    readColourModels(ppd, description);
    ppdClose(ppd);
    return description;
}

PrinterDescription SystemPrinterDescription(const QString& printer) {
    const char* copy = cupsGetPPD(printer.toLocal8Bit().constData());
    if (!copy) return {};
    const QString path = QFile::decodeName(copy);
    PrinterDescription description = ReadPrinterDescription(path);
    QFile::remove(path);  // cupsGetPPD leaves a copy of its own for each call
    return description;
}

QStringList JobOptions(const PrinterAbilities& can, const PageSettings& settings) {
    QStringList options;
    const auto source = std::find_if(can.sources.begin(), can.sources.end(),
                                     [&settings](const PaperSource& s) { return s.bin == settings.PaperBin; });
    if (source != can.sources.end()) options << QStringLiteral("InputSlot") << source->keyword;
    const bool grey = settings.ColorMode == 1;
    const QString& model = grey ? can.greyModel : can.colourModel;
    if (!model.isEmpty()) options << QStringLiteral("ColorModel") << model;
    options << QStringLiteral("print-color-mode") << (grey ? QStringLiteral("monochrome") : QStringLiteral("color"));
    return options;
}

void AddJobOptions(QPrinter& printer, const QStringList& options) {
    if (!printer.printEngine()) return;
    QStringList all = printer.printEngine()->property(CupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        qsizetype at = 0;  // the names stand at the even places
        while (at + 1 < all.size() && all[at] != options[i]) at += 2;
        if (at + 1 < all.size()) all[at + 1] = options[i + 1];
        else all << options[i] << options[i + 1];
    }
    printer.printEngine()->setProperty(CupsOptions, all);
}

QString LastJobRefusal() {
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    return QString::fromUtf8(cupsLastErrorString());
}

}  // namespace reports

#pragma GCC diagnostic pop
