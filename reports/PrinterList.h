#pragma once

#include "reports/PageSettings.h"
#include "reports/PrinterAbilities.h"

#include <QHash>

#include <QString>
#include <QStringList>

namespace reports {

// The target that is always offered besides the system's printers: a PDF file
// whose name is asked when the document starts.
inline const QString PdfFilePrinter = QStringLiteral("PDF file");

// The printers the program can print on, in the platform's order. The real
// list asks CUPS through QPrinterInfo; tests hand in their own.
class PrinterList {
public:
    virtual ~PrinterList() = default;
    // The system's printers followed by "PDF file".
    virtual QStringList names() const = 0;
    // The system's default printer, empty when there is none.
    virtual QString systemDefault() const = 0;
    // What the printer itself starts with before the program's settings apply.
    virtual PageSettings ownSettings(const QString& printer) const = 0;
    // What the printer can honour, for the printer setup to offer.
    virtual PrinterAbilities abilities(const QString& printer) const = 0;
};

class SystemPrinterList : public PrinterList {
public:
    QStringList names() const override;
    QString systemDefault() const override;
    PageSettings ownSettings(const QString& printer) const override;
    PrinterAbilities abilities(const QString& printer) const override;
};

// A fixed list for tests; "PDF file" is appended like the real one does.
class FixedPrinterList : public PrinterList {
public:
    FixedPrinterList(QStringList printers, QString defaultPrinter)
        : printers_(std::move(printers)), default_(std::move(defaultPrinter)) {}
    QStringList names() const override { return printers_ + QStringList{PdfFilePrinter}; }
    QString systemDefault() const override { return default_; }
    PageSettings ownSettings(const QString&) const override { return own; }
    PrinterAbilities abilities(const QString& printer) const override {
        return printer == PdfFilePrinter ? PdfFileAbilities() : abilitiesOf.value(printer);
    }
    // Portrait A4, one copy, as a typical printer starts.
    PageSettings own{1, 9, 7, 1, -4, 2, 1};
    // A printer not named here makes copies in colour, one-sided, from one tray.
    QHash<QString, PrinterAbilities> abilitiesOf;

private:
    QStringList printers_;
    QString default_;
};

// The first printer of the list whose name equals name, ignoring letter case
// or exactly; empty when none does.
QString FindPrinter(const PrinterList& list, const QString& name, Qt::CaseSensitivity cs);

// The printer a dialog starts on: the stored name matched ignoring case, else
// the system default, else "PDF file".
QString InitialPrinter(const PrinterList& list, const QString& storedName);

}  // namespace reports
