#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QObject;

namespace app {

enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// The answers keep the numbers callers have always compared with.
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

inline const QString ApplicationTitle = QStringLiteral("Veltrano");

struct MessageRequest {
    QString text;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1;  // 1 = first button, 2 = second, 3 = third
    QString title = ApplicationTitle;
    QObject* owner = nullptr;  // the window that waits on the answer; the box goes with it (OwnedPrompts)
};

// What the input box offers and lets through.
struct InputRequest {
    QString prompt;
    QString title = ApplicationTitle;
    QString defaultText;
    int maxLength = 0;          // 0: no limit
    bool numeric = false;       // only digits
    bool blockComma = false;    // the comma is refused (it separates stored values)
    bool allowBlank = false;    // OK is enabled on an empty text
    QObject* owner = nullptr;   // the window that waits on the text; the box goes with it (OwnedPrompts)
};

struct FileRequest {
    QString title;
    QString filter;      // "Database (*.mdb);;All files (*)"
    QString folder;      // initial folder
    QString fileName;    // proposed name
};

// Every message box, question, input box and file or folder choice of the
// program goes through one Prompts service, so that the windows can be driven
// by tests with scripted answers. The real service shows platform dialogs.
class Prompts {
public:
    virtual ~Prompts() = default;

    virtual MsgResult show(const MessageRequest& request) = 0;
    // The text entered, or nothing when the user cancelled.
    virtual std::optional<QString> input(const InputRequest& request) = 0;
    // A chosen path, or empty when the user cancelled.
    virtual QString openFile(const FileRequest& request) = 0;
    virtual QString saveFile(const FileRequest& request) = 0;
    virtual QString chooseFolder(const FileRequest& request) = 0;
    // A colour as 0x00BBGGRR (red in the low byte); false when cancelled.
    virtual bool chooseColor(unsigned int& colour, const QString& title) = 0;
    // The short warning sound of the platform.
    virtual void beep() = 0;

    MsgResult message(const QString& text, MsgButtons buttons = MsgButtons::OK,
                      MsgIcon icon = MsgIcon::None, int defaultButton = 1) {
        return show(MessageRequest{text, buttons, icon, defaultButton, ApplicationTitle});
    }
};

// The program-wide service: main() installs the windowed one, tests a scripted
// one. Until something is installed, a silent service answers every message with
// its default button and cancels every choice.
Prompts& prompts();
void setPrompts(Prompts* service);

}  // namespace app
