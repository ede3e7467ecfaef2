#include "reports/PrinterChoice.h"

#include "core/IniFile.h"
#include "core/NumberText.h"
#include "reports/PaperSources.h"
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
    return !OwnSections.contains(printer.trimmed(), Qt::CaseInsensitive);
}

void PrinterChoice::LoadPrinterSettings() {
    if (!IsStorableSection(current_)) {
        const auto kept = runOnly_.constFind(current_);
        if (kept != runOnly_.constEnd()) settings_ = *kept;
        else
            for (int key = 0; key < PageSettingCount; ++key)
                AssignPageSetting(settings_, key, app::ParseLeadingNumber(PageSettingKeys[key].defaultValue));
        return;
    }
    app::IniFile ini;
    ini.setPath(preferencesPath_);
    ini.setSection(current_);
    for (int key = 0; key < PageSettingCount; ++key) {
        ini.setKey(PageSettingKeys[key].key);
        ini.setDefault(PageSettingKeys[key].defaultValue);
        AssignPageSetting(settings_, key, app::ParseLeadingNumber(ini.Value()));
    }
}

void PrinterChoice::SavePrinterSettings() {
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
    if (isPdfFile()) printer.setOutputFormat(QPrinter::PdfFormat);
    else printer.setPrinterName(current_);
    ApplyPageSettings(printer, settings_);
    if (!isPdfFile()) ChoosePaperSource(printer, printers_.abilities(current_).sources, settings_.PaperBin);
}

}  // namespace reports
