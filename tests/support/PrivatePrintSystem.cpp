/*
 * Runs a CUPS scheduler of the test's own from a temporary folder, with a backend that stores jobs
 * as files instead of printing them. The constructor writes the configuration, then starts the
 * scheduler and points CUPS at its socket; what goes wrong is kept in failure_. Jobs come back
 * through the jobs folder, where the backend process writes and job and jobsTaken read, with the
 * .taken file as the signal between them. The destructor stops the scheduler and restores the
 * earlier server setting.
 */
#include "tests/support/PrivatePrintSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <cups/cups.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Used twice in start, for the process and then for its printers, so a failing start may take up
// to four minutes.
constexpr auto StartGuard = std::chrono::minutes(2);

// The backend: takes each job whole, its name, copies, options and document,
// and then marks it taken, so that a test never reads half a job.
const char* const CaptureBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Job capture"'; exit 0; fi
job="${DEVICE_URI#capture:}/job-$1"
printf '%s' "$3" > "$job.title"
printf '%s' "$4" > "$job.copies"
printf '%s' "$5" > "$job.options"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$job.document"
: > "$job.taken"
)";

bool writeText(const QString& path, const QByteArray& text, QFile::Permissions permissions) {
    QFile file(path);
    // A short write counts as a failure, so a configuration file cut off midway is not taken for a
    // whole one.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size() &&
           file.setPermissions(permissions);
}

// A file that is missing or cannot be opened reads as empty, the same as an empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString schedulerProgram() {
    // The system folders come first because an ordinary user's PATH often lacks them; PATH is
    // searched only when they have no cupsd.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/usr/local/sbin"});
    return found.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("cupsd")) : found;
}

// The user and group the scheduler answers to: root's own rules when it runs
// as root, else the user it runs as, who can be no other.
QByteArray accountLines() {
    if (::geteuid() == 0) return "SystemGroup root\n";
    const passwd* user = ::getpwuid(::geteuid());
    const group* own = ::getgrgid(::getegid());
    // A user or group id may have no entry in the system's database; the configuration then goes
    // without these lines.
    if (!user || !own) return {};
    return QByteArray("User ") + user->pw_name + "\nGroup " + own->gr_name + "\nSystemGroup " + own->gr_name + "\n";
}

// Gives -1 when no scheduler answers, as distinct from 0 for one without printers, so that a wait
// for 0 printers does not end before the scheduler is up. cupsDoRequest frees the request itself;
// the response is freed here.
int printersListed() {
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, ippNewRequest(IPP_OP_CUPS_GET_PRINTERS), "/");
    if (!response) return -1;
    int count = 0;
    for (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
        ++count;
    ippDelete(response);
    return count;
}

}  // namespace

PrivatePrintSystem::PrivatePrintSystem(const QList<TestPrinter>& printers)
    : dir_(QStringLiteral("/tmp/veltrano-cups-XXXXXX")) {  // short: a socket's path has room for 107 bytes
    // Noted before start changes the variable. The flag is needed because qgetenv gives an empty
    // value both for an unset variable and for an empty one.
    hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    previousServer_ = qgetenv("CUPS_SERVER");
    if (!dir_.isValid()) failure_ = QStringLiteral("no folder for the print system");
    else if (writeConfiguration(printers)) start(static_cast<int>(printers.size()));
}

PrivatePrintSystem::~PrivatePrintSystem() {
    if (scheduler_.state() != QProcess::NotRunning) {
        scheduler_.terminate();
        // Asks first and kills only after 30 seconds; the wait below then collects the killed
        // process.
        if (!scheduler_.waitForFinished(30000)) scheduler_.kill();
        scheduler_.waitForFinished();
    }
    if (hadServer_) qputenv("CUPS_SERVER", previousServer_);
    else qunsetenv("CUPS_SERVER");
    // A null server sends the CUPS library back to its own way of finding one.
    cupsSetServer(hadServer_ ? previousServer_.constData() : nullptr);
}

QString PrivatePrintSystem::path(const QString& name) const { return dir_.filePath(name); }

bool PrivatePrintSystem::writeConfiguration(const QList<TestPrinter>& printers) {
    // QTemporaryDir makes a folder that only its owner can enter; processes the scheduler runs
    // under another account must get in too.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // mkpath makes the parents as well, so bin and spool come with their subfolders. This has to
    // come before the link and the files, which do not create folders.
    for (const char* folder : {"bin/backend", "bin/filter", "ppd", "spool/temp", "log", "cache", "jobs"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(folder));
    QFile::link(QStringLiteral("/usr/lib/cups/daemon"), path("bin/daemon"));  // cups-exec starts the backends
    const QByteArray root = QFile::encodeName(dir_.path());
    // ServerBin points into the folder, so the scheduler looks for its backends in bin/backend,
    // where the capture script is written below.
    const QByteArray files = "ServerRoot " + root + "\nStateDir " + root + "\nServerBin " + root + "/bin\nCacheDir " +
                             root + "/cache\nRequestRoot " + root + "/spool\nTempDir " + root +
                             "/spool/temp\nAccessLog " + root + "/log/access_log\nErrorLog " + root +
                             "/log/error_log\nPageLog " + root + "/log/page_log\nPrintcap " + root +
                             "/printcap\nSandboxing relaxed\nFileDevice No\n" + accountLines();
    // Listens on the socket in the folder alone, with no network port, and the policy allows every
    // operation without asking who sends it.
    const QByteArray scheduler = "Listen " + root + "/socket\nBrowsing Off\nBrowseLocalProtocols none\n"
                                 "DefaultShared No\nWebInterface No\nLogLevel info\n"
                                 "<Policy default>\n<Limit All>\nOrder Allow,Deny\nAllow all\n</Limit>\n</Policy>\n";
    QByteArray queues;
    for (const TestPrinter& printer : printers) {
        const QByteArray name = printer.name.toUtf8();
        const QByteArray kind = printer.isDefault ? "DefaultPrinter" : "Printer";
        // The scheme of the URI picks the backend called capture, which strips it to find its
        // folder. With the root /tmp/a, the document of job 3 lands in /tmp/a/jobs/job-3.document.
        // The name is written as it is, so it must be a valid queue name.
        queues += "<" + kind + " " + name + ">\nInfo " + name + "\nDeviceURI capture:" + root +
                  "/jobs\nState Idle\nAccepting " + (printer.accepting ? "Yes" : "No") + "\nShared No\n</" + kind +
                  ">\n";
        // The scheduler finds a printer's description by the queue's name, so both must match.
        if (!writeText(path("ppd/" + printer.name + ".ppd"), printer.description, QFile::ReadOwner | QFile::WriteOwner |
                                                                                        QFile::ReadGroup | QFile::ReadOther))
            failure_ = QStringLiteral("cannot write the description of ") + printer.name;
    }
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner;
    // The backend is open to its owner alone: CUPS started as root then runs it as root, which
    // lets it write into the jobs folder.
    if (!writeText(path("cups-files.conf"), files, own | QFile::ReadGroup | QFile::ReadOther) ||
        !writeText(path("cupsd.conf"), scheduler, own | QFile::ReadGroup | QFile::ReadOther) ||
        !writeText(path("printers.conf"), queues, own) ||
        !writeText(path("bin/backend/capture"), CaptureBackend, own | QFile::ExeOwner))
        failure_ = QStringLiteral("cannot write the print system's configuration in ") + dir_.path();
    return failure_.isEmpty();
}

bool PrivatePrintSystem::start(int printerCount) {
    const QString program = schedulerProgram();
    if (program.isEmpty()) {
        failure_ = QStringLiteral("cupsd is not installed (tools/setup.sh installs cups-daemon)");
        return false;
    }
    const QByteArray socket = QFile::encodeName(path("socket"));
    qputenv("CUPS_SERVER", socket);
    // Moves this thread's CUPS calls at once, even if the library had already settled on a server;
    // the variable above is for child processes and for threads that look it up later.
    cupsSetServer(socket.constData());
    scheduler_.setProcessChannelMode(QProcess::MergedChannels);
    // The scheduler goes when the test program goes, however it ends.
    scheduler_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // With -f the scheduler stays in the foreground; otherwise it would detach and QProcess would
    // lose hold of it.
    scheduler_.start(program, {"-f", "-c", path("cupsd.conf"), "-s", path("cups-files.conf")});
    const int guard = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(StartGuard).count());
    // Until Qt has seen the scheduler start, its state stays Starting, and a
    // starved test may see that only after the scheduler already answers:
    // only from then on does the state tell whether it runs.
    if (!scheduler_.waitForStarted(guard)) {
        failure_ = QStringLiteral("the print system's scheduler did not start: ") + scheduler_.errorString();
        return false;
    }
    // Ends early if the scheduler dies, which is why its state is checked again below. The count
    // must match exactly, so a queue that the scheduler did not load makes the start fail.
    const bool listed = QTest::qWaitFor(
        [&] { return scheduler_.state() == QProcess::NotRunning || printersListed() == printerCount; }, guard);
    if (listed && scheduler_.state() == QProcess::Running) return true;
    failure_ = QStringLiteral("the print system did not start with its %1 printers:\n%2").arg(printerCount).arg(log());
    return false;
}

QString PrivatePrintSystem::log() {
    // Reading drains the process's output, so a second call brings only what is new there, but the
    // whole error log again.
    return QString::fromLocal8Bit(scheduler_.readAll() + readAll(path("log/error_log")));
}

int PrivatePrintSystem::jobsTaken() const {
    return static_cast<int>(QDir(path("jobs")).entryList({QStringLiteral("*.taken")}, QDir::Files).size());
}

// The id is the scheduler's job number, which the backend gets as its first argument and puts into
// the file names.
std::optional<CapturedJob> PrivatePrintSystem::job(int id, std::chrono::milliseconds guard) const {
    const QString base = path(QStringLiteral("jobs/job-%1").arg(id));
    // Pending events run during the wait, so printing that depends on the event loop can go on.
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(base + ".taken"); }, static_cast<int>(guard.count())))
        return std::nullopt;
    CapturedJob job;
    job.id = id;
    job.title = QString::fromUtf8(readAll(base + ".title"));
    job.copies = readAll(base + ".copies").toInt();
    job.document = readAll(base + ".document");
    cups_option_t* options = nullptr;
    // Splits a line such as "media=A4 sides=one-sided" into two entries in an array the library
    // allocates; they are copied before it is freed.
    const int count = cupsParseOptions(readAll(base + ".options").constData(), 0, &options);
    for (int i = 0; i < count; ++i)
        job.options.insert(QString::fromUtf8(options[i].name), QString::fromUtf8(options[i].value));
    cupsFreeOptions(count, options);
    return job;
}

}  // namespace testing_support
