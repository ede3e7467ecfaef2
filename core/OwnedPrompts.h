#pragma once

#include "core/Prompts.h"

namespace app {

// The prompts of one window: every message, question and input box it asks
// for is marked as that window's, so that the windowed service notes the box
// as the window's while it is open and the box can close with the window
// (widgets/WindowBoxes.h). File, folder and colour choices pass as they are.
class OwnedPrompts : public Prompts {
public:
    OwnedPrompts(Prompts& service, QObject& owner) : service_(service), owner_(owner) {}

    // The service behind it, for windows of their own that outlive this one.
    Prompts& service() const { return service_; }

    MsgResult show(const MessageRequest& request) override;
    std::optional<QString> input(const InputRequest& request) override;
    QString openFile(const FileRequest& request) override { return service_.openFile(request); }
    QString saveFile(const FileRequest& request) override { return service_.saveFile(request); }
    QString chooseFolder(const FileRequest& request) override { return service_.chooseFolder(request); }
    bool chooseColor(unsigned int& colour, const QString& title) override {
        return service_.chooseColor(colour, title);
    }
    void beep() override { service_.beep(); }

private:
    Prompts& service_;
    QObject& owner_;
};

}  // namespace app
