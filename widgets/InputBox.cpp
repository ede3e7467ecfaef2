/*
 * Asks the user for one line of text, either straight in a window or through a prompts service.
 * Both ways trim the entry and keep a cancel apart from an empty answer.
 */
#include "widgets/InputBox.h"

#include "core/TextRoutines.h"
#include "widgets/BoxAnswers.h"
#include "widgets/WindowBoxes.h"
#include "widgets/WindowPrompts.h"
#include "widgets/frmInput.h"

namespace app {

std::optional<QString> RunInputBox(FormRegistry& forms, const InputRequest& r) {
    frmInput box(forms, dialogOwner());
    box.setAllowBlank(r.allowBlank);
    box.setAllowNumeric(r.numeric);
    box.setWindowTitle(r.title);
    box.setPrompt(r.prompt);
    box.setMaxLength(r.maxLength);
    box.setText(r.defaultText);
    box.setFilterComma(r.blockComma);
    NoteBoxOf(r.owner, &box);
    app::RunToAnswer(box);
    // A tag on the box after its run means there is no entry to take; a blank text without one is
    // still an answer.
    if (!box.tag().isEmpty()) return std::nullopt;
    return TrimBlanks(box.text());
}

bool ShowInputBox(Prompts& prompts, const QString& caption, const QString& prompt, QString& text, bool allowBlank,
                  bool allowNumeric, int maxLength, bool filterComma) {
    InputRequest request;
    request.title = caption;
    request.prompt = prompt;
    request.defaultText = text;
    request.maxLength = maxLength;
    request.numeric = allowNumeric;
    request.blockComma = filterComma;
    request.allowBlank = allowBlank;
    const std::optional<QString> entered = prompts.input(request);
    if (!entered) return false;
    // The service need not be the window, so its answer is trimmed here too; trimming twice
    // changes nothing.
    text = TrimBlanks(*entered);
    return true;
}

}  // namespace app
