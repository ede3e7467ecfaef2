#pragma once

#include "core/Prompts.h"

#include <optional>

namespace app {

class FormRegistry;

// Shows the input box for a request (registered in forms while it is open) and
// gives the text without surrounding blanks, or nothing when the user
// cancelled. The windowed Prompts service uses it.
std::optional<QString> RunInputBox(FormRegistry& forms, const InputRequest& request);

// The input box through the caller's prompts service (so that tests can answer
// it): on OK the text receives the entry without leading and trailing blanks
// (spaces; tabs and line breaks stay) and the result is true; otherwise the
// text is left as it was.
bool ShowInputBox(Prompts& prompts, const QString& caption, const QString& prompt, QString& text, bool allowBlank,
                  bool allowNumeric, int maxLength, bool filterComma);

}  // namespace app
