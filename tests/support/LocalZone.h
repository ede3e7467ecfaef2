#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace testing_support {

// The process's local time zone set for one test (a zone name as the C
// library reads TZ), and the one before put back when it ends.
class LocalZone {
public:
    explicit LocalZone(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone() {
        if (had_) qputenv("TZ", old_);
        else qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    bool had_;
    QByteArray old_;
};

}  // namespace testing_support
