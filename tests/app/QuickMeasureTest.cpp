// The main window's Quick Measure command and its measuring panel dock.
#include "app/frmMain.h"
#include "core/AppContext.h"
#include "instrument/SerialPort.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/RecordBuilder.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsTestFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPushButton>

namespace {

class QuickMeasureTest : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        ASSERT_TRUE(sim.isOpen());
        main.comDataXfer().setPortMap(instrument::ComPortMap(
            [this](const QString& key) { return key == QStringLiteral("COM3") ? sim.devicePath() : QString(); }));
        main.comDataXfer().setCommPort(3);
        ASSERT_TRUE(main.comDataXfer().setSettings("115200,n,8,1"));
        MeasureTimings timings;
        timings.link.replyTimeOutMs = 1000;
        timings.link.quietMs = 60;
        main.setMeasureTimings(timings);
        main.show();
    }
    void quickMeasure() { main.findChild<QAction*>("mnuFileNewQuickMeasure")->trigger(); }

    testing_support::InstrumentSimulator sim;
    testing_support::ScriptedPrompts script;
    frmMain main;
};

}  // namespace

TEST_F(QuickMeasureTest, OpensAnIdlePanelDockedBesideTheWindowAreaThatFollowsResizes) {
    sim.actAsFitInstrument(81, testing_support::RecordBuilder().message());
    app::appContext().CurrentPatientID = 7;
    quickMeasure();
    frmMeasure* panel = main.measuringPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->bDeviceReady);
    EXPECT_EQ(app::appContext().CurrentPatientID, 0);
    EXPECT_EQ(main.windowTitle(), "Veltrano - Quick mode");
    EXPECT_FALSE(main.toolbarButton("measure")->isEnabled());
    EXPECT_TRUE(script.shown().isEmpty());
    const QMdiArea* area = main.mdiArea();
    EXPECT_EQ(panel->geometry().topLeft(), area->geometry().topLeft());
    main.resize(main.width() - 100, main.height() - 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->height(), area->height());

    // Closing the main window goes through the panel, which takes its readings along.
    EXPECT_TRUE(main.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.measuringPanel(), nullptr);
}

TEST_F(QuickMeasureTest, AnInstrumentThatDoesNotAnswerShowsItsMessageAndNoPanel) {
    main.comDataXfer().setCommPort(9);  // no device behind it
    quickMeasure();
    EXPECT_EQ(script.messages(), QStringList{frmMeasure::NotRespondingText()});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.measuringPanel(), nullptr);
    EXPECT_TRUE(main.toolbarButton("measure")->isEnabled());
}
