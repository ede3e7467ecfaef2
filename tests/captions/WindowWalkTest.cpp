// Every window of the program, made offscreen and measured: a caption wider
// than its control fails.
#include "tests/captions/CaptionFit.h"
#include "tests/captions/WindowWalk.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class CaptionsFit : public WindowWalk, public ::testing::WithParamInterface<WindowEntry> {};

}  // namespace

TEST_P(CaptionsFit, EveryCaptionFitsItsControl) {
    // The window is local to the test body, so it is destroyed before the fixture whose database
    // and prompts it was given.
    std::unique_ptr<QWidget> window = GetParam().make(*this);
    ASSERT_NE(window, nullptr);
    window->show();
    // Pending layout and show events have to run first, or controls could be measured at sizes
    // they do not keep.
    QApplication::processEvents();
    const QList<captions::Overflow> overflows = captions::overflowingCaptions(window.get());
    EXPECT_TRUE(overflows.isEmpty()) << captions::describe(overflows).join("\n").toStdString();
    window->hide();
}

INSTANTIATE_TEST_SUITE_P(Windows, CaptionsFit, ::testing::ValuesIn(everyWindow()),
                         [](const ::testing::TestParamInfo<WindowEntry>& info) {
                             // The window's name becomes the test's suffix, so one window can be
                             // run alone with a filter.
                             return std::string(info.param.name);
                         });
