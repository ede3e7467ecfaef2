/*
 * Keeps the program-wide prompt service behind one pointer that is never null: it starts at a
 * silent service and goes back to it when null is installed. The silent service shows nothing, so
 * code that asks a question still runs through without windows.
 */
#include "core/Prompts.h"

namespace app {

namespace {
// The tables are indexed by MsgButtons in its declared order. YesNoCancel is 3, so default button
// 3 gives third[3], Cancel. Sets with fewer buttons repeat their last answer.
MsgResult defaultAnswer(const MessageRequest& r) {
    static const MsgResult first[] = {MsgResult::OK, MsgResult::OK, MsgResult::Abort,
                                      MsgResult::Yes, MsgResult::Yes, MsgResult::Retry};
    static const MsgResult second[] = {MsgResult::OK, MsgResult::Cancel, MsgResult::Retry,
                                       MsgResult::No, MsgResult::No, MsgResult::Cancel};
    static const MsgResult third[] = {MsgResult::OK, MsgResult::Cancel, MsgResult::Ignore,
                                      MsgResult::Cancel, MsgResult::No, MsgResult::Cancel};
    const int b = static_cast<int>(r.buttons);
    if (r.defaultButton == 2) return second[b];
    if (r.defaultButton == 3) return third[b];
    return first[b];
}

class SilentPrompts : public Prompts {
public:
    MsgResult show(const MessageRequest& r) override { return defaultAnswer(r); }
    std::optional<QString> input(const InputRequest&) override { return std::nullopt; }
    QString openFile(const FileRequest&) override { return {}; }
    QString saveFile(const FileRequest&) override { return {}; }
    QString chooseFolder(const FileRequest&) override { return {}; }
    bool chooseColor(unsigned int&, const QString&) override { return false; }
    void beep() override {}
};

SilentPrompts silent;
Prompts* current = &silent;
}  // namespace

Prompts& prompts() { return *current; }
// The service is not owned here, so it must live until another one is set.
void setPrompts(Prompts* service) { current = service ? service : &silent; }

}  // namespace app
