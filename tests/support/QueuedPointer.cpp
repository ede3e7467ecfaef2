#include "tests/support/QueuedPointer.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>

namespace testing_support {

namespace {

// Where the new start finds the pointer's pipe.
constexpr char kPointerVariable[] = "VELTRANO_TEST_POINTER";

struct Report {
    int type, code, value;
};

// Qt's mouse reader takes these as a mouse's reports; each report ends with
// a synchronisation, and every report is a mouse event of its own.
bool send(int pipe, std::initializer_list<Report> reports) {
    for (const Report& r : reports) {
        input_event event{};
        event.type = static_cast<__u16>(r.type);
        event.code = static_cast<__u16>(r.code);
        event.value = r.value;
        if (::write(pipe, &event, sizeof event) != static_cast<ssize_t>(sizeof event)) return false;
    }
    return true;
}

}  // namespace

QueuedPointer::QueuedPointer() {
    const QByteArray path = qgetenv(kPointerVariable);
    pipe_ = path.isEmpty() ? -1 : ::open(path.constData(), O_WRONLY | O_NONBLOCK);
    EXPECT_TRUE(ready()) << "the window system reads no pointer of the test's (" << path.toStdString() << ")";
}

// The pipe stays open while the new start runs: the window system's reader
// would take its closing for a mouse unplugged and say so at every run of
// events after.
QueuedPointer::~QueuedPointer() = default;

void QueuedPointer::click(QPoint global) {
    // The reader takes no movement from its first report; the pointer then
    // goes to the screen's corner, where it stops whatever its place, and
    // from there to the point.
    const bool sent = send(pipe_, {{EV_REL, REL_X, 1}, {EV_SYN, SYN_REPORT, 0},
                                   {EV_REL, REL_X, -100000}, {EV_REL, REL_Y, -100000}, {EV_SYN, SYN_REPORT, 0},
                                   {EV_REL, REL_X, global.x()}, {EV_REL, REL_Y, global.y()}, {EV_SYN, SYN_REPORT, 0},
                                   {EV_KEY, BTN_LEFT, 1}, {EV_SYN, SYN_REPORT, 0},
                                   {EV_KEY, BTN_LEFT, 0}, {EV_SYN, SYN_REPORT, 0}});
    EXPECT_TRUE(sent) << "the click could not be sent";
}

RerunResult RerunWithQueuedPointer(const QString& handedOver, std::chrono::milliseconds limit) {
    // Qt's mouse reader takes only devices under /dev.
    QTemporaryDir pipes(QStringLiteral("/dev/shm/veltrano-pointer-XXXXXX"));
    const QString path = pipes.filePath(QStringLiteral("mouse"));
    if (!pipes.isValid() || ::mkfifo(path.toLocal8Bit().constData(), 0600) != 0) {
        RerunResult failed;
        failed.output = "no pipe for the pointer under /dev/shm";
        return failed;
    }
    return RerunTestWith({{QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("evdevmouse:%1:nocompress").arg(path)},
                          {QStringLiteral("QT_NO_GLIB"), QStringLiteral("1")},
                          {QString::fromLatin1(kPointerVariable), path}},
                         handedOver, limit);
}

}  // namespace testing_support
