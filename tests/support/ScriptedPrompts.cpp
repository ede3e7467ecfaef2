/*
 * Stands in for the program's prompts during a test. Each request is first recorded, then answered
 * from the front of the queue for its kind, and a request that finds its queue empty is counted
 * and gets a default or a cancel. Construction registers the object as the prompt service and
 * destruction clears that registration.
 */
#include "tests/support/ScriptedPrompts.h"

#include "widgets/InputBox.h"

namespace testing_support {

using namespace app;

namespace {
// The row is the numeric value of the button set, so the table must keep that enum's order; the
// column is the default button less one. Row 3 with default button 2 gives No, and a default
// outside 1 to 3 counts as the first button.
MsgResult defaultOf(const MessageRequest& r) {
    static const MsgResult table[6][3] = {
        {MsgResult::OK, MsgResult::OK, MsgResult::OK},
        {MsgResult::OK, MsgResult::Cancel, MsgResult::Cancel},
        {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore},
        {MsgResult::Yes, MsgResult::No, MsgResult::Cancel},
        {MsgResult::Yes, MsgResult::No, MsgResult::No},
        {MsgResult::Retry, MsgResult::Cancel, MsgResult::Cancel}};
    const int column = r.defaultButton >= 1 && r.defaultButton <= 3 ? r.defaultButton - 1 : 0;
    return table[static_cast<int>(r.buttons)][column];
}
}  // namespace

ScriptedPrompts::ScriptedPrompts() { setPrompts(this); }
ScriptedPrompts::~ScriptedPrompts() { setPrompts(nullptr); }

QStringList ScriptedPrompts::messages() const {
    QStringList texts;
    for (const Shown& s : shown_)
        if (s.kind == "message") texts << s.text;
    return texts;
}

MsgResult ScriptedPrompts::show(const MessageRequest& r) {
    shown_.append({"message", r.text, r.buttons, r.icon, r.defaultButton, r.title});
    if (messageAnswers_.empty()) {
        ++unanswered_;
        return defaultOf(r);
    }
    const Answer answer = messageAnswers_.front();
    // The answer leaves the queue before its callback runs, so a message shown from within the
    // callback takes the next answer and not this one again.
    messageAnswers_.pop_front();
    if (answer.meanwhile) answer.meanwhile();
    return answer.result;
}

std::optional<QString> ScriptedPrompts::input(const InputRequest& r) {
    shown_.append({"input", r.prompt, MsgButtons::OKCancel, MsgIcon::None, 1, r.title});
    // The on-screen box takes precedence over queued answers, which then stay in the queue, and it
    // never counts as unanswered.
    if (onScreenInput_) return RunInputBox(*onScreenInput_, r);
    if (inputAnswers_.empty()) {
        ++unanswered_;
        return std::nullopt;
    }
    std::optional<QString> result;
    result.swap(inputAnswers_.front());
    inputAnswers_.pop_front();
    return result;
}

// Both a queued empty path and an empty queue return an empty string; only the latter raises the
// unanswered count.
QString ScriptedPrompts::nextPath(const QString& kind, const FileRequest& r) {
    shown_.append({kind, r.title, MsgButtons::OKCancel, MsgIcon::None, 1, r.title});
    if (pathAnswers_.empty()) {
        ++unanswered_;
        return {};
    }
    QString path = pathAnswers_.front();
    pathAnswers_.pop_front();
    return path;
}

QString ScriptedPrompts::openFile(const FileRequest& r) { return nextPath("open", r); }
QString ScriptedPrompts::saveFile(const FileRequest& r) { return nextPath("save", r); }
QString ScriptedPrompts::chooseFolder(const FileRequest& r) { return nextPath("folder", r); }

bool ScriptedPrompts::chooseColor(unsigned int& colour, const QString& title) {
    shown_.append({"color", title, MsgButtons::OKCancel, MsgIcon::None, 1, title});
    if (colourAnswers_.empty()) {
        ++unanswered_;
        return false;
    }
    const auto answer = colourAnswers_.front();
    colourAnswers_.pop_front();
    // A queued cancel leaves the caller's colour untouched.
    if (!answer) return false;
    colour = *answer;
    return true;
}

void ScriptedPrompts::beep() { shown_.append({"beep", {}, MsgButtons::OK, MsgIcon::None, 1, {}}); }

}  // namespace testing_support
