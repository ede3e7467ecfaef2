#pragma once

#include "core/Prompts.h"

class QWidget;

namespace app {

class FormRegistry;

// The Prompts service on real dialogs: message boxes with the program's title,
// icons and buttons, the input box, file and folder choosers, the colour dialog.
// The floating status windows step aside while a dialog waits for its answer.
class WindowPrompts : public Prompts {
public:
    // forms: where the input box registers itself while it is open.
    explicit WindowPrompts(FormRegistry& forms) : forms_(forms) {}
    MsgResult show(const MessageRequest& request) override;
    std::optional<QString> input(const InputRequest& request) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
    QString chooseFolder(const FileRequest& request) override;
    bool chooseColor(unsigned int& colour, const QString& title) override;
    void beep() override;

private:
    FormRegistry& forms_;
};

// The active window the dialogs are centred on, or nullptr.
QWidget* dialogOwner();

}  // namespace app
