#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

namespace app {

// An event filter on every object of the application: a rule of the whole
// program's windows. Filter installs itself with install(owner) and watches
// for as long as `owner` lives; once only while an earlier owner lives.
template <typename Filter>
class ApplicationFilter : public QObject {
public:
    static void install(QObject* owner) {
        static QPointer<Filter> installed;
        if (installed) return;
        installed = new Filter(owner);
        QCoreApplication::instance()->installEventFilter(installed);
    }

protected:
    using QObject::QObject;
};

}  // namespace app
