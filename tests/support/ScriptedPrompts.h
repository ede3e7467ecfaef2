#pragma once

#include "core/Prompts.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

namespace app { class FormRegistry; }

namespace testing_support {

// A Prompts double: records everything the program shows or asks and answers
// from queues that the test fills. An empty queue answers with the request's
// default button (messages) or a cancel (choices). While alive it is the
// program's Prompts service.
class ScriptedPrompts : public app::Prompts {
public:
    struct Shown {
        QString kind;  // "message", "input", "open", "save", "folder", "color", "beep"
        QString text;  // the message, prompt or title
        app::MsgButtons buttons = app::MsgButtons::OK;
        app::MsgIcon icon = app::MsgIcon::None;
        int defaultButton = 1;
        QString title;
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;

    void answer(app::MsgResult result) { messageAnswers_.push_back({result, {}}); }
    // Answers the next message once `meanwhile` has run while it is shown:
    // what a box's wait lets happen before the person's answer (the idle
    // poll, a menu that opens, another question).
    void answerAfter(std::function<void()> meanwhile, app::MsgResult result) {
        messageAnswers_.push_back({result, std::move(meanwhile)});
    }
    void answerInput(std::optional<QString> text) { inputAnswers_.push_back(std::move(text)); }
    // From now on the input box is the program's own, shown on screen for the
    // test to type into as a person does (registered in forms while it is open).
    void answerInputOnScreen(app::FormRegistry& forms) { onScreenInput_ = &forms; }
    void answerPath(QString path) { pathAnswers_.push_back(std::move(path)); }
    void answerColor(std::optional<unsigned int> colour) { colourAnswers_.push_back(colour); }

    const QList<Shown>& shown() const { return shown_; }
    QStringList messages() const;  // texts of the messages only, in order
    bool wasShown(const QString& text) const { return messages().contains(text); }
    void clear() { shown_.clear(); }
    int unansweredCount() const { return unanswered_; }

    app::MsgResult show(const app::MessageRequest& request) override;
    std::optional<QString> input(const app::InputRequest& request) override;
    QString openFile(const app::FileRequest& request) override;
    QString saveFile(const app::FileRequest& request) override;
    QString chooseFolder(const app::FileRequest& request) override;
    bool chooseColor(unsigned int& colour, const QString& title) override;
    void beep() override;

private:
    QString nextPath(const QString& kind, const app::FileRequest& request);

    QList<Shown> shown_;
    struct Answer {
        app::MsgResult result;
        std::function<void()> meanwhile;
    };
    std::deque<Answer> messageAnswers_;
    std::deque<std::optional<QString>> inputAnswers_;
    std::deque<QString> pathAnswers_;
    std::deque<std::optional<unsigned int>> colourAnswers_;
    int unanswered_ = 0;
    app::FormRegistry* onScreenInput_ = nullptr;
};

}  // namespace testing_support
