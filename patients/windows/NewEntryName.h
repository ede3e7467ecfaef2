#pragma once

#include <QString>
#include <QStringList>

namespace app { class Prompts; }

// Asking for the name of a new group or race: the input box, then the refusals
// of a name that some letter case of "All" (groups only) or of a listed entry.
namespace NewEntryName {

enum class Kind { Group, Race };
enum class Outcome { Cancelled, InvalidAll, Exists, Accepted };

// existing: the entry texts the name must differ from, compared without regard
// to case. On Accepted, name holds the trimmed answer.
Outcome ask(app::Prompts& prompts, Kind kind, const QStringList& existing, QString& name);

}  // namespace NewEntryName
