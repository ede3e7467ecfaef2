#pragma once

#include <QString>
#include <array>

namespace app {

enum class DateFieldPart { Day, Month, Year };

// How a date field writes a date: its day, month and year in the order of the
// locale's short date, how each is written, and the texts around them.
struct DateLayout {
    struct Part {
        DateFieldPart kind = DateFieldPart::Day;
        bool twoDigits = false;  // "dd", "MM": a leading zero below 10
        bool monthName = false;  // "MMM", "MMMM"
        bool longName = false;   // "MMMM"
    };
    std::array<Part, 3> parts;
    // Before the first part, between the first and second, between the second
    // and third, after the last.
    std::array<QString, 4> texts;
};

// The layout of a short-date pattern ("M/d/yyyy", "dd.MM.yyyy", "d MMM yyyy"),
// read without regard to case, a "/" in it standing for the date separator.
// The year is always written with four digits: the field's dates run from 1601
// to 9999, and two digits would hide the century. A pattern without exactly
// one day, one month and one year (an empty one, one with a day's name) gives
// "d MMM yyyy", which no reader takes for another date. Marks that draw nothing
// are left out of the texts.
DateLayout DateLayoutFor(const QString& pattern, const QString& separator);

}  // namespace app
