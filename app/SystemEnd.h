#pragma once

#include <QObject>

class QSocketNotifier;

namespace app {

// Turns SIGTERM and SIGHUP (the user logging out, the system shutting down)
// into a signal of the event loop, so the program ends through its normal
// shutdown (database closed, placement saved) instead of being cut off. The
// request is also noted for the database's long work (db::EndRequested), which
// no event reaches while it runs. One object at a time; the former handlers
// return, and the request is forgotten, when it goes.
class SystemEnd : public QObject {
    Q_OBJECT
public:
    explicit SystemEnd(QObject* parent = nullptr);
    ~SystemEnd() override;
    SystemEnd(const SystemEnd&) = delete;
    SystemEnd& operator=(const SystemEnd&) = delete;

signals:
    void endRequested();

private:
    void readSignal();
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace app
