/*
 * Keeps the three parts of a date as separate numbers and edits one of them key by key. type()
 * sends each character to the digit, month name or separator handling; these update the part's
 * value, the keys typed so far and the flags that say how the next key is read. enter() resets
 * that typing state, so passing on and separators set their own marks after calling it. The text
 * is rebuilt from the parts on each request, and date() judges whether they make a date.
 */
#include "widgets/DateEntry.h"

#include <algorithm>
#include <climits>

namespace app {

namespace {

struct Limits {
    int digits;
    int largest;
};

Limits limitsOf(DateFieldPart kind) {
    switch (kind) {
    case DateFieldPart::Day: return {2, 31};
    case DateFieldPart::Month: return {2, 12};
    case DateFieldPart::Year: return {4, 9999};
    }
    return {0, 0};
}

// True for an empty text too, so callers for whom that matters test for it first.
bool allDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// A year typed with two digits is read as the desktop reads one, within the
// hundred years 1930 to 2029: "50" is 1950, "29" is 2029.
int yearOfDigits(const QString& digits) {
    const int value = digits.toInt();
    if (digits.size() != 2) return value;
    return value < 30 ? 2000 + value : 1900 + value;
}

}  // namespace

DateEntry::DateEntry(const DateLayout& layout, const QLocale& names) : layout_(layout), names_(names) {}

// The parts stay as they are; if they now lie outside the range, date() turns null.
void DateEntry::setRange(const QDate& min, const QDate& max) {
    min_ = min;
    max_ = max;
}

bool DateEntry::setDate(const QDate& date) {
    if (!date.isValid() || date < min_ || date > max_) return false;
    day_ = date.day();
    month_ = date.month();
    year_ = date.year();
    leave();
    return true;
}

QDate DateEntry::date() const {
    // QDate takes a year 0 and below as a year of the proleptic calendar.
    if (year_ < 1 || month_ < 1 || day_ < 1) return {};
    const QDate date(year_, month_, day_);
    return date.isValid() && date >= min_ && date <= max_ ? date : QDate();
}

int& DateEntry::valueOf(int index) {
    switch (layout_.parts[index].kind) {
    case DateFieldPart::Day: return day_;
    case DateFieldPart::Month: return month_;
    case DateFieldPart::Year: return year_;
    }
    return day_;
}

int DateEntry::valueOf(int index) const { return const_cast<DateEntry*>(this)->valueOf(index); }

QString DateEntry::partText(int index) const {
    const DateLayout::Part& part = layout_.parts[index];
    const int value = valueOf(index);
    const bool typing = index == current_ && !typed_.isEmpty();
    if (part.monthName) {
        // Typed digits show as they are until they make a month.
        if (value < 1) return typing ? typed_ : value == 0 ? QStringLiteral("0") : QString();
        // The name shows from the first key that makes a month, while typed_ keeps the keys: "1"
        // reads as January, and a "2" after it still makes December.
        return names_.monthName(value, part.longName ? QLocale::LongFormat : QLocale::ShortFormat);
    }
    // Digits show unpadded and unexpanded while typed: a year typed "50" is held as 1950 but reads
    // "50" until the part is left.
    if (typing && allDigits(typed_)) return typed_;
    if (value < 0) return {};
    return part.twoDigits ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

QString DateEntry::text() const {
    QString text = layout_.texts[0];
    for (int i = 0; i < 3; ++i) text += partText(i) + layout_.texts[i + 1];
    return text;
}

int DateEntry::partStart(int index) const {
    int start = int(layout_.texts[0].size());
    for (int i = 0; i < index; ++i) start += int(partText(i).size() + layout_.texts[i + 1].size());
    return start;
}

int DateEntry::partLength(int index) const { return int(partText(index).size()); }

int DateEntry::partNearest(int position) const {
    int best = 0, bestDistance = INT_MAX;
    for (int i = 0; i < 3; ++i) {
        const int start = partStart(i), end = start + partLength(i);
        const int distance = position < start ? start - position : position > end ? position - end : 0;
        // Strictly less, so a position midway between two parts goes to the earlier one.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void DateEntry::enter(int index) {
    current_ = std::clamp(index, 0, 2);
    typed_.clear();
    separator_.clear();
    fresh_ = true;
    passedOn_ = false;
}

void DateEntry::passOn() {
    // The last part stays current with its typed digits, so a further digit is refused as too many
    // or too large.
    if (current_ == 2) return;
    enter(current_ + 1);
    passedOn_ = true;
}

bool DateEntry::type(QChar c) {
    if (c.isDigit()) return typeDigit(c);
    // A letter that begins no month may still belong to the locale's separator, so it falls
    // through to that test.
    if (c.isLetter() && typeLetter(c)) return true;
    if (!c.isPrint()) return false;
    return typeSeparator(c);
}

// The locale's text between two parts is one separator however many keys it
// takes (". " is one, not two); any other mark is one too. A letter separates
// only where the locale's text has it.
bool DateEntry::typeSeparator(QChar c) {
    if (continuesSeparator(c)) {
        separator_ += c;
        return true;
    }
    if (c.isLetter() && !layout_.texts[current_ + 1].contains(c)) return false;
    // In the last part a mark is accepted but changes nothing.
    if (current_ < 2) {
        enter(current_ + 1);
        separator_ = c;
    }
    return true;
}

// Whether the key goes on with the separator that led into the part, before
// anything is typed into it: the locale's text typed further, or the first mark
// typed after a full part passed on.
bool DateEntry::continuesSeparator(QChar c) const {
    if (!fresh_) return false;
    const QString& before = layout_.texts[current_];
    // After "12" has filled the day, the first "/" or "." is swallowed here instead of skipping
    // the month as well.
    if (passedOn_ && separator_.isEmpty()) return !c.isLetter() || before.startsWith(c);
    return !separator_.isEmpty() && before.startsWith(separator_ + c);
}

int DateEntry::valueOfDigits(const QString& digits) const {
    return layout_.parts[current_].kind == DateFieldPart::Year ? yearOfDigits(digits) : digits.toInt();
}

bool DateEntry::typeDigit(QChar c) {
    const Limits limits = limitsOf(layout_.parts[current_].kind);
    const QString digits = (fresh_ || !allDigits(typed_) ? QString() : typed_) + QChar('0' + c.digitValue());
    const int value = digits.toInt();
    // Tested before anything is changed, so a refused digit leaves the part as it was.
    if (digits.size() > limits.digits || value > limits.largest) return false;
    typed_ = digits;
    fresh_ = passedOn_ = false;
    // Stored before passOn(), which changes current_. A year is read anew from all its digits:
    // "19" gives 2019, "195" gives 195, "1950" gives 1950.
    valueOf(current_) = valueOfDigits(digits);
    // Passes on when no further digit could fit: day "4" does, since 40 is above 31, but "3" waits
    // for 30 or 31. A "0" waits too, so that "05" can be typed.
    if (digits.size() == limits.digits || value * 10 > limits.largest) passOn();
    return true;
}

int DateEntry::monthStartingWith(const QString& letters) const {
    // The first match in calendar order wins: with English names "ju" is June until "jul" makes it
    // July. Stand-alone names are tried too, as some languages write them differently from names
    // inside a date.
    for (int m = 1; m <= 12; ++m)
        for (QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat})
            if (names_.monthName(m, format).startsWith(letters, Qt::CaseInsensitive) ||
                names_.standaloneMonthName(m, format).startsWith(letters, Qt::CaseInsensitive))
                return m;
    return 0;
}

bool DateEntry::typeLetter(QChar c) {
    if (layout_.parts[current_].kind != DateFieldPart::Month) return false;
    const bool goOn = !fresh_ && !typed_.isEmpty() && !allDigits(typed_);
    QString letters = (goOn ? typed_ : QString()) + c;
    int month = monthStartingWith(letters);
    // With English names, "mar" followed by "d" matches nothing, so "d" alone is tried and gives
    // December.
    if (month == 0 && goOn) month = monthStartingWith(letters = QString(c));  // a name begun anew
    if (month == 0) return false;
    typed_ = letters;
    fresh_ = passedOn_ = false;
    month_ = month;
    return true;
}

void DateEntry::erase() {
    int& value = valueOf(current_);
    if (fresh_) typed_.clear();
    else typed_.chop(1);
    // The value follows from the keys that are left: "12" goes back to 1, and none left means
    // emptied. The empty case comes first because every month name starts with an empty text.
    value = typed_.isEmpty() ? -1 : allDigits(typed_) ? valueOfDigits(typed_) : monthStartingWith(typed_);
    fresh_ = passedOn_ = false;
}

bool DateEntry::step(int direction) {
    const DateFieldPart kind = layout_.parts[current_].kind;
    const int lowest = kind == DateFieldPart::Year ? min_.year() : 1;
    const int highest = kind == DateFieldPart::Year ? max_.year() : limitsOf(kind).largest;
    int& value = valueOf(current_);
    const int next = value + direction;
    // An emptied part has nothing to step from, and no part wraps round at its ends.
    if (value < 0 || next < lowest || next > highest) return false;
    const bool hadDate = date().isValid();
    value = next;
    // From 31 January a month up would make 31 February, so the step is undone. Parts that made no
    // date before may step freely, which lets them reach one.
    if (hadDate && !date().isValid()) {
        value -= direction;
        return false;
    }
    // Ends the typing, so the next digit replaces the stepped value.
    enter(current_);
    return true;
}

}  // namespace app
