#pragma once

#include "tests/support/XClient.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace testing_support {

// Has the process, once started, end when the test program ends, even by a
// crash: no server or program is left behind on the machine.
void EndWithThisProcess(QProcess& process);

// A desktop of the test's own: an X server without a screen (Xvfb) on a
// display number no other test holds, with the openbox window manager on it,
// so that windows get the frame and the placement a person's desktop gives
// them; or, for a test that brings a window manager of its own, none. Both
// end with the object. A desktop that could not be set up (Xvfb or openbox
// missing, say) says why in problem().
class XDesktop {
public:
    enum class WindowManager { Openbox, None };
    // A keyboard repeat delay given is the one a person set: a held key
    // repeats from then on (else after the server's own 660 ms).
    explicit XDesktop(QSize screen, WindowManager manager = WindowManager::Openbox,
                      std::chrono::milliseconds repeatDelay = {});
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool ready() const { return problem_.isEmpty(); }
    QString problem() const { return problem_; }
    QString display() const { return display_; }  // ":5"
    // The environment a program on this desktop starts in: this environment
    // with the display set and Qt's platform for X.
    QProcessEnvironment environment() const;
    // Looks at the windows and presses the pointer and keys.
    XClient& client() { return *client_; }
    // The keyboard gives the keys of that layout ("de") from now on, as a
    // person's keyboard settings make it; whether it does.
    bool useKeyboardLayout(const QString& layout);
    // The window manager stopped while `meanwhile` runs and let run again, as
    // a window manager slow to answer on a machine hard at work: windows the
    // programs show meanwhile come on the screen only after it. The presses of
    // `meanwhile` go without waiting for the window manager's answer.
    void windowManagerHeldWhile(const std::function<void()>& meanwhile);

    // Waits while `done` does not hold, looking again every few tens of
    // milliseconds (a look may ask the server a lot), at most the hang guard;
    // whether it held.
    static bool waitFor(const std::function<bool()>& done);

private:
    bool startServer(QSize screen, std::chrono::milliseconds repeatDelay);
    bool startWindowManager();
    static void stop(QProcess& process);

    QTemporaryDir home_;  // the window manager's home: no person's own settings
    QProcess server_;
    QProcess windowManager_;
    QString display_;
    QString problem_;
    std::unique_ptr<XClient> client_;
};

}  // namespace testing_support
