#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <optional>

namespace testing_support {

// A printer of the private print system: its name, its driver's description
// (the text of a PPD file), whether it takes jobs and whether it is the
// system's default printer.
struct TestPrinter {
    QString name;
    QByteArray description;
    bool accepting = true;
    bool isDefault = false;
};

// What the print system handed a printer for one job, as its backend took it.
struct CapturedJob {
    int id = 0;
    QString title;                   // the job's name
    int copies = 0;
    QMap<QString, QString> options;  // as the scheduler passed them ("landscape" with no value)
    QByteArray document;
};

// A CUPS scheduler of the test's own, with printers whose jobs a backend of
// its own captures. It keeps its configuration, spool and logs in a folder of
// its own and listens only on a socket there: never on a port, never the
// machine's scheduler. While it lives, this process's CUPS calls, Qt's among
// them, and the processes the program starts go to it (libcups is told its
// name, and CUPS_SERVER holds it). It ends with the object, and with the test
// program should that die first.
class PrivatePrintSystem {
public:
    explicit PrivatePrintSystem(const QList<TestPrinter>& printers);
    ~PrivatePrintSystem();
    PrivatePrintSystem(const PrivatePrintSystem&) = delete;
    PrivatePrintSystem& operator=(const PrivatePrintSystem&) = delete;

    // Empty when the scheduler runs with every printer; else why not.
    QString failure() const { return failure_; }

    // The job of that number once its backend has taken it whole (jobs are
    // numbered from 1 in the order they came); nothing when none came within
    // the guard, which only keeps a broken run from hanging.
    std::optional<CapturedJob> job(int id, std::chrono::milliseconds guard = std::chrono::minutes(2)) const;
    // How many jobs the backend has taken so far.
    int jobsTaken() const;

private:
    bool writeConfiguration(const QList<TestPrinter>& printers);
    bool start(int printerCount);
    QString path(const QString& name) const;
    QString log();  // what the scheduler said, and its error log

    QTemporaryDir dir_;
    QProcess scheduler_;
    QByteArray previousServer_;
    bool hadServer_ = false;
    QString failure_;
};

}  // namespace testing_support
