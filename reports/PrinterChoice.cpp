/*
 * Holds the current printer's name with its settings and moves those settings between memory and
 * one INI section per printer. Selecting a printer gives it only the list's own settings;
 * LoadPrinterSettings must follow to lay the stored ones over them. Stored values pass
 * AssignPageSetting one by one and then AsThePrinterPrints as a set, and configure hands the
 * current settings to a QPrinter.
 */
#include "reports/PrinterChoice.h"

#include "core/IniFile.h"
#include "core/NumberText.h"
#include "reports/PrinterDescription.h"
#include "reports/PrinterList.h"

#include <QPrinter>
#include <QStringList>

namespace reports {

namespace {

// Sections "Preferences.ini" keeps for the program itself.
const QStringList OwnSections{"Main", "Graphics Properties", "Dialog", "Clean Reminder"};

}  // namespace

PrinterChoice::PrinterChoice(const PrinterList& printers, QString preferencesPath)
    : printers_(printers), preferencesPath_(std::move(preferencesPath)) {
    // Reads printers_, so it runs once the members are initialised; the preferences file is not
    // read here.
    select(InitialPrinter(printers_, {}));
}

bool PrinterChoice::isPdfFile() const { return current_ == PdfFilePrinter; }

void PrinterChoice::select(const QString& printer) {
    current_ = printer;
    settings_ = printers_.ownSettings(printer);
}

bool PrinterChoice::IsStorableSection(const QString& printer) {
    if (printer.trimmed().isEmpty()) return false;
    for (QChar c : printer)
        if (c == '[' || c == ']' || c == '\r' || c == '\n' || c == QChar(0)) return false;
    // Trimmed and without regard to case, so " main " counts as the program's own "Main".
    return !OwnSections.contains(printer.trimmed(), Qt::CaseInsensitive);
}

PageSettings PrinterChoice::stored(const QString& printer, PageSettings start) const {
    if (!IsStorableSection(printer)) {
        const auto kept = runOnly_.constFind(printer);
        // Settings kept for the run replace start whole; without them the defaults are laid over
        // it.
        if (kept != runOnly_.constEnd()) start = *kept;
        else
            for (int key = 0; key < PageSettingCount; ++key)
                AssignPageSetting(start, key, app::ParseLeadingNumber(PageSettingKeys[key].defaultValue));
        return asPrinted(printer, start);
    }
    app::IniFile ini;
    ini.setPath(preferencesPath_);
    ini.setSection(printer);
    for (int key = 0; key < PageSettingCount; ++key) {
        ini.setKey(PageSettingKeys[key].key);
        ini.setDefault(PageSettingKeys[key].defaultValue);
        // A refused value leaves the one in start: a stored Copies of 0 keeps the copies the
        // caller passed in.
        AssignPageSetting(start, key, app::ParseLeadingNumber(ini.Value()));
    }
    return asPrinted(printer, start);
}

void PrinterChoice::LoadPrinterSettings() { settings_ = stored(current_, settings_); }

PageSettings PrinterChoice::remembered(const QString& printer) const {
    // The current printer answers from memory, so changes not yet saved are included.
    return printer == current_ ? settings_ : stored(printer, printers_.ownSettings(printer));
}

PageSettings PrinterChoice::asPrinted(const QString& printer, const PageSettings& settings) const {
    return AsThePrinterPrints(settings, printers_.abilities(printer), printers_.ownSettings(printer).PaperSize);
}

void PrinterChoice::SavePrinterSettings() {
    // The same test as in stored, so settings are looked for where they were put.
    if (!IsStorableSection(current_)) {
        runOnly_.insert(current_, settings_);
        return;
    }
    app::IniFile ini;
    ini.setPath(preferencesPath_);
    ini.setSection(current_);
    for (int key = 0; key < PageSettingCount; ++key) {
        ini.setKey(PageSettingKeys[key].key);
        ini.setValue(QString::number(settings_[key]));
    }
}

void PrinterChoice::configure(QPrinter& printer) const {
    const PrinterAbilities can = printers_.abilities(current_);
    if (isPdfFile()) printer.setOutputFormat(QPrinter::PdfFormat);
    else printer.setPrinterName(current_);
    // The papers must be this printer's own, because codes from 256 count places in its list.
    ApplyPageSettings(printer, settings_, can.papers);
    if (!isPdfFile()) AddJobOptions(printer, JobOptions(can, settings_));
}

}  // namespace reports
