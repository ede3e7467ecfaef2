#include "app/MainLoop.h"

#include "app/SystemEnd.h"
#include "app/frmMain.h"
#include "database/engine/StopAtEnd.h"
#include "widgets/WindowBoxes.h"

#include <QApplication>
#include <QList>

namespace app {

namespace {

// The innermost modal window first.
void CloseModalWindows() {
    QList<QWidget*> closed;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (closed.contains(modal)) break;
        closed.append(modal);
        CloseUnanswered(modal);
    }
}

// The system's end wherever the program stands: leaves the event loops first,
// so that a question asked by a closing dialog returns unanswered at once.
void LeaveEveryWait() {
    QCoreApplication::exit(0);
    CloseModalWindows();
}

}  // namespace

int RunMainWindow(frmMain& window, const std::function<void()>& shown) {
    bool endRequested = false;
    SystemEnd systemEnd;
    QObject::connect(&systemEnd, &SystemEnd::endRequested, [&endRequested, &window] {
        endRequested = true;
        window.systemEndRequested();
        LeaveEveryWait();
    });
    const bool loaded = window.load();
    // Long database work at start-up reads the request before any event does.
    if (endRequested || db::EndRequested()) {
        // Start-up has run out with its dialogs cancelled; nothing waits any more.
        if (loaded) window.quit();
        return 0;
    }
    if (!loaded) return 1;  // start-up said why
    window.show();
    if (shown) shown();
    int status = QApplication::exec();
    // Logging out or shutting down ends the program like its own exit, without
    // the quit question. A window that still refuses (the measuring panel
    // stopping an exchange first) keeps the program running until the next
    // request or the user's own exit.
    while (endRequested && window.isVisible()) {
        endRequested = false;
        window.quit();
        if (window.isVisible()) status = QApplication::exec();
    }
    return status;
}

}  // namespace app
