/*
 * Tests the services that code reaches through free functions: prompts() for messages and choices,
 * forms() for finding open windows by object name. A ScriptedPrompts object answers for prompts()
 * while it exists; with no service in place, a message gets its default button and a choice counts
 * as cancelled. The last test builds the real main window and looks it up.
 */
#include "core/FormRegistry.h"
#include "core/Prompts.h"
#include "app/frmMain.h"
#include "tests/support/ScriptedPrompts.h"

#include <QMdiArea>
#include <QWidget>
#include <gtest/gtest.h>

using namespace app;
using testing_support::ScriptedPrompts;

TEST(Prompts, TheScriptedDoubleRecordsAndAnswers) {
    ScriptedPrompts script;
    script.answer(MsgResult::No);
    EXPECT_EQ(prompts().message("Are you sure you want to quit?", MsgButtons::YesNo,
                                MsgIcon::Question),
              MsgResult::No);
    // An unscripted question gets its default button and is counted.
    EXPECT_EQ(prompts().message("Delete?", MsgButtons::YesNo, MsgIcon::Question, 2), MsgResult::No);
    // One answer was scripted for two questions. The first used it up; the second fell back to
    // button 2 of Yes and No, which is No.
    ASSERT_EQ(script.shown().size(), 2);
    const auto& first = script.shown().front();
    EXPECT_EQ(first.text, "Are you sure you want to quit?");
    EXPECT_EQ(first.icon, MsgIcon::Question);
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    // The caller passed no title, so this one was filled in.
    EXPECT_EQ(first.title, "Veltrano");
    EXPECT_EQ(script.unansweredCount(), 1);
}

TEST(Prompts, WithoutAServiceMessagesGetTheirDefaultAndChoicesCancel) {
    EXPECT_EQ(prompts().message("x", MsgButtons::RetryCancel, MsgIcon::None, 2), MsgResult::Cancel);
    EXPECT_FALSE(prompts().input(InputRequest{}).has_value());
    EXPECT_TRUE(prompts().openFile(FileRequest{}).isEmpty());
}

TEST(FormRegistry, LookupNeverCreatesAndForgetsDestroyedWindows) {
    FormRegistry registry;
    EXPECT_FALSE(registry.IsFormLoaded("frmMeasure"));
    auto* w = new QWidget;
    w->setObjectName("frmMeasure");
    registry.add(w);
    EXPECT_TRUE(registry.IsFormLoaded("frmMeasure"));
    EXPECT_EQ(registry.find<QWidget>("frmMeasure"), w);
    // A plain delete with no call to the registry, which has to notice the destruction by itself.
    delete w;
    EXPECT_FALSE(registry.IsFormLoaded("frmMeasure"));
}

TEST(frmMain, IsAMultipleDocumentWindowCalledVeltrano) {
    frmMain window;
    EXPECT_EQ(window.windowTitle(), "Veltrano");
    EXPECT_NE(window.findChild<QMdiArea*>("mdiArea"), nullptr);
    EXPECT_TRUE(forms().IsFormLoaded("frmMain"));
}
