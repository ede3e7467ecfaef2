#include "widgets/DateLayout.h"

#include <optional>

namespace app {

namespace {

// The part a run of one pattern letter stands for; nothing for a letter that
// is no part (a day's name is none: the field does not write it).
std::optional<DateLayout::Part> partOf(QChar letter, qsizetype run) {
    switch (letter.toLower().unicode()) {
    case 'd':
        if (run > 2) return std::nullopt;
        return DateLayout::Part{DateFieldPart::Day, run == 2, false, false};
    case 'm': return DateLayout::Part{DateFieldPart::Month, run == 2, run >= 3, run >= 4};
    case 'y': return DateLayout::Part{DateFieldPart::Year, false, false, false};
    default: return std::nullopt;
    }
}

bool isPartLetter(QChar c) {
    const QChar lower = c.toLower();
    return lower == 'd' || lower == 'm' || lower == 'y';
}

// The field writes its digits left to right; marks that draw nothing and only
// order right-to-left text (the Arabic locales put one before each "/") would
// reorder its parts on the screen, away from where a click finds them.
QString withoutSilentMarks(QString text) {
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return text;
}

std::optional<DateLayout> read(const QString& pattern, const QString& separator) {
    DateLayout layout;
    int found = 0;
    bool seen[3] = {false, false, false};
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == '\'' || c == '"') {  // quoted text is written as it is
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            layout.texts[found] += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (!isPartLetter(c)) {
            if (c.isLetter()) return std::nullopt;  // an era, a day's name: not a plain short date
            layout.texts[found] += c == '/' ? separator : QString(c);
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == c.toLower()) ++run;
        const auto part = partOf(c, run);
        if (!part || found == 3 || seen[int(part->kind)]) return std::nullopt;
        seen[int(part->kind)] = true;
        layout.parts[found++] = *part;
        i += run;
    }
    if (found != 3) return std::nullopt;
    for (QString& text : layout.texts) text = withoutSilentMarks(text);
    return layout;
}

}  // namespace

DateLayout DateLayoutFor(const QString& pattern, const QString& separator) {
    if (auto layout = read(pattern, separator)) return *layout;
    return *read(QStringLiteral("d MMM yyyy"), separator);
}

}  // namespace app
