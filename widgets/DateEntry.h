#pragma once

#include "widgets/DateLayout.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace app {

// What a date field holds while a person types into it: a day, a month and a
// year, each on its own, and the part being typed. The parts may for a while
// make no date (29 February on the way to a leap year, a year half typed); the
// field then has no date and says so, and never turns them into another date.
//
// A part is entered by a click, the arrows or a separator. The first key typed
// into it replaces it; further digits are added while the part can still take
// one, and a part that can take no more passes on to the next, where the
// separator typed straight after is taken as said already. A separator is the
// locale's text between two parts, whole (". " is one), or any one other mark.
// A month takes its number or the first letters of its name; a year typed with
// two digits lies between 1930 and 2029.
class DateEntry {
public:
    DateEntry(const DateLayout& layout, const QLocale& names);

    void setRange(const QDate& min, const QDate& max);
    QDate minimumDate() const { return min_; }
    QDate maximumDate() const { return max_; }
    // False, leaving everything as it was, for no date or one outside the range.
    bool setDate(const QDate& date);
    // The date the parts make; null while they make none within the range.
    QDate date() const;

    QString text() const;
    int partStart(int index) const;
    int partLength(int index) const;
    // The part at a position of the text, or the nearest to it.
    int partNearest(int position) const;
    int current() const { return current_; }

    // Enters a part (0 to 2, others are taken to the nearest end).
    void enter(int index);
    // Ends typing: every part is written as it reads.
    void leave() { enter(current_); }
    // A typed character; false when the part refuses it.
    bool type(QChar c);
    // Backspace: a part just entered is emptied, else its last key undone.
    void erase();
    // The part one up (+1) or down (-1); false when it is at its end or a date
    // would become none.
    bool step(int direction);

private:
    int& valueOf(int index);
    int valueOf(int index) const;
    QString partText(int index) const;
    bool typeDigit(QChar c);
    bool typeLetter(QChar c);
    bool typeSeparator(QChar c);
    bool continuesSeparator(QChar c) const;
    // The value of digits typed into the current part.
    int valueOfDigits(const QString& digits) const;
    int monthStartingWith(const QString& letters) const;
    void passOn();

    DateLayout layout_;
    QLocale names_;
    QDate min_{1601, 1, 1};
    QDate max_{9999, 12, 31};
    int day_ = 1, month_ = 1, year_ = 2000;  // -1: emptied; 0 stays as typed
    int current_ = 0;
    QString typed_;        // the keys typed into the current part since it was entered
    QString separator_;    // the keys typed as the separator that led into it
    bool fresh_ = true;    // the next key replaces the part
    bool passedOn_ = false;  // entered because the part before was full
};

}  // namespace app
