#pragma once

#include "reports/PageSettings.h"

#include <QHash>
#include <QString>

class QPrinter;

namespace reports {

class PrinterList;

// The program's current printer and its page settings. Both print dialogs
// print on it, and a printer chosen in one stays chosen for the rest of the
// run. Each printer's settings live in its own section of "Preferences.ini",
// named by the printer; a printer whose name would land on one of the file's
// own sections, or could not stand as a section name, keeps its settings for
// the run only, so it can never overwrite another section.
class PrinterChoice {
public:
    PrinterChoice(const PrinterList& printers, QString preferencesPath);

    const PrinterList& printers() const { return printers_; }
    QString preferencesPath() const { return preferencesPath_; }

    QString current() const { return current_; }
    bool isPdfFile() const;
    // Makes a printer of the list current with the settings it starts with.
    void select(const QString& printer);

    const PageSettings& settings() const { return settings_; }
    PageSettings& settings() { return settings_; }

    // The current printer's section over its settings: each stored value (or
    // the key's default) that the printer can take replaces its own.
    void LoadPrinterSettings();
    // The current printer's settings into its section.
    void SavePrinterSettings();

    // The settings a printer starts with when it is chosen: the current
    // printer's as they stand, another's from its section over its own (the
    // defaults of a printer that has none).
    PageSettings remembered(const QString& printer) const;

    // Whether the printer's section may be written to the file.
    static bool IsStorableSection(const QString& printer);

    // Configures a printer object for a print run on the current printer.
    void configure(QPrinter& printer) const;

private:
    PageSettings stored(const QString& printer, PageSettings start) const;
    // The settings as the printer will print them (AsThePrinterPrints).
    PageSettings asPrinted(const QString& printer, const PageSettings& settings) const;

    const PrinterList& printers_;
    QString preferencesPath_;
    QString current_;
    PageSettings settings_;
    QHash<QString, PageSettings> runOnly_;
};

}  // namespace reports
