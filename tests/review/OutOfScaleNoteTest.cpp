// The History page's note on measures beyond the trend's scale stands by the
// size-scale button without covering what the graph draws, also on a window
// at its design size, whose graph is narrowest.
#include "tests/review/OutOfScaleNote.h"
#include "tests/review/ReviewFixture.h"

#include <QApplication>

namespace review_tests {
namespace {

class OutOfScaleNote : public ReviewWindowTest {};

TEST_F(OutOfScaleNote, LeavesTheAxisNumbersAndTitleOfANarrowGraphReadable) {
    Reading high;
    high.iopg = high.iopcc = 75;
    addReading(db, patient, high);
    ASSERT_TRUE(open(patient));
    window->resize(window->sizeHint());
    QApplication::processEvents();
    ASSERT_TRUE(selectTab(1));
    ExpectOutOfScaleNoteClearOfTheGraph(win(), "history-out-of-scale-design-size.png");
}

}  // namespace
}  // namespace review_tests
