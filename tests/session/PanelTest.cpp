// The measuring panel on the simulated instrument: the device test, the head
// rest, the settings it reads, and its ways out.
#include "tests/session/NotRespondingText.h"
#include "tests/session/SessionFixture.h"

#include <QLabel>
#include <QElapsedTimer>

using namespace session_tests;
using app::MsgIcon;

// All three head rests run on one fixture, so each pass also relies on unloadPanel having given
// back the port, the main menu and the window title.
TEST_F(PanelTest, AFitInstrumentEndsIdleWithTheMeasureButtonsOfItsHeadRest) {
    const struct { int headrest; const char* label; bool oneX; bool multi; } cases[] = {
        {80, "LEFT EYE", true, true}, {81, "RIGHT EYE", true, true}, {82, "CENTER", false, false}};
    for (const auto& c : cases) {
        sim.actAsFitInstrument(c.headrest, readingRecord("R"));
        status.log.clear();
        ASSERT_TRUE(open(patient)) << c.headrest;
        // The log was emptied just before the open, so the exact list proves one show followed by
        // one hide; a message hidden early and shown again would add entries.
        EXPECT_EQ(status.log, (QStringList{"message: Waiting for instrument response. Please wait...",
                                           "message hidden"}))
            << "the floating message stays up while the instrument is tested";
        EXPECT_EQ(status.panels[1], "Ready to take a new measure...");
        EXPECT_EQ(control<QLabel>("lblHeadRestStatus")->text(), c.label);
        EXPECT_EQ(control("cmdOneMeasure")->isEnabled(), c.oneX) << c.headrest;
        EXPECT_EQ(control("cmdMultiMeasure")->isEnabled(), c.multi) << c.headrest;
        EXPECT_TRUE(control("cmdCancel")->isEnabled());
        EXPECT_FALSE(control("cmdDone")->isEnabled());
        EXPECT_TRUE(prompts.shown().isEmpty());
        EXPECT_FALSE(main.mainMenuEnabled);
        EXPECT_EQ(main.windowTitle(), "Veltrano - Measuring Doe, Jane");
        panel->unloadPanel();
        EXPECT_EQ(status.panels[1], "");
        EXPECT_EQ(status.panels[2], "");
        EXPECT_TRUE(main.mainMenuEnabled);
        EXPECT_EQ(main.windowTitle(), "Veltrano");
        EXPECT_FALSE(port.PortOpen());
    }
    // Only the first three commands are compared: the "?" and status of the device test come
    // before the first head rest query, and whatever follows is left open.
    EXPECT_EQ(sim.commands().mid(0, 3), (QList<QByteArray>{"?", "status", "headrest"}));
}

TEST_F(PanelTest, MaxMeasuresSetsTheMultiReadingButton) {
    // The stored text becomes a count from 1 to 4: 0, 5 and the unreadable x give 4, and 2.6 is
    // rounded to 3 rather than cut to 2. With a count of 1 the multi-reading button reads 1X and
    // is disabled.
    const struct { const char* stored; const char* caption; bool enabled; } cases[] = {
        {"1", "1X", false}, {"0", "4X", true}, {"5", "4X", true}, {"x", "4X", true}, {"2.6", "3X", true}};
    sim.actAsFitInstrument(80, readingRecord("L"));
    for (const auto& c : cases) {
        writeSetting("Main", QByteArray("MaxMeasures=") + c.stored);
        ASSERT_TRUE(open(patient)) << c.stored;
        EXPECT_EQ(control("cmdMultiMeasure")->text(), c.caption) << c.stored;
        EXPECT_EQ(control("cmdMultiMeasure")->isEnabled(), c.enabled) << c.stored;
        EXPECT_TRUE(control("cmdOneMeasure")->isEnabled());
        // The expected total is the caption's first character, so 3X gives "0 of 3"; this holds
        // only while the captions have one digit.
        EXPECT_EQ(control<QLabel>("lblMeasureStatusL")->text(),
                  QString("0 of %1").arg(QString(c.caption).left(1)));
        panel->unloadPanel();
    }
}

TEST_F(PanelTest, StatusRepliesDecideWhetherTheSessionGoesOn) {
    // The two code,9,5 rows differ only in noPachymeter: the same critical message closes the
    // panel without a pachymeter but leaves it open with one. An empty reply stands for an
    // instrument that does not answer status at all.
    const struct {
        QByteArray reply;
        bool noPachymeter;
        bool staysOpen;
        QString message;  // "" for none
        MsgIcon icon;
    } cases[] = {
        {"code,40\r", true, true, "", MsgIcon::None},
        {"code,41,0\r", true, false, "\n\n", MsgIcon::Critical},
        {"code,1,16\r", true, true, "", MsgIcon::None},
        {"code,2,2,12\r", true, false, "", MsgIcon::Critical},
        {"code,9,5\r", true, false, "Tonometer inoperable.\n\n", MsgIcon::Critical},
        {"code,9,5\r", false, true, "Tonometer inoperable.\n\n", MsgIcon::Critical},
        {"", true, false, NotResponding, MsgIcon::Critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString() + (c.noPachymeter ? " no pachymeter" : " pachymeter"));
        app::appContext().bNoPachymeter = c.noPachymeter;
        // The silent case has to run into the time-out, so it gets its own value; it must be set
        // before open, which does the waiting.
        timings.link.replyTimeOutMs = c.reply.isEmpty() ? kSilenceTimeOutMs : kAnsweredTimeOutMs;
        sim.actAsFitInstrument(80, readingRecord("L"));
        // Set after actAsFitInstrument so that this answer for status is the one in force; an
        // empty chunk list sends nothing back.
        sim.setStandingAnswer("status", c.reply.isEmpty() ? QList<testing_support::InstrumentSimulator::Chunk>{}
                                                          : QList<testing_support::InstrumentSimulator::Chunk>{{10, c.reply}});
        prompts.clear();
        const bool idle = open(patient);
        EXPECT_EQ(idle, c.staysOpen);
        EXPECT_EQ(!panel.isNull() && panel->isVisible(), c.staysOpen);
        // An empty message alone does not mean no prompt: the code,2,2,12 row has one with a
        // Critical icon. For that row startsWith is true of any text, and the wording is checked
        // further down.
        if (c.message.isEmpty() && c.icon == MsgIcon::None) {
            EXPECT_TRUE(prompts.shown().isEmpty());
        } else {
            ASSERT_EQ(prompts.shown().size(), 1);
            EXPECT_TRUE(prompts.shown()[0].text.startsWith(c.message)) << prompts.shown()[0].text.toStdString();
            EXPECT_EQ(prompts.shown()[0].icon, c.icon);
        }
        if (c.reply == "code,2,2,12\r") {
            const QString text = prompts.shown()[0].text;
            // The reply code,2,2,12 holds 2 twice and 12 once, and the text repeats in the same
            // way: a repeated fault is listed again, not merged.
            EXPECT_EQ(text.count("ERROR: ram failure - Call Service."), 2);
            EXPECT_TRUE(text.contains("ERROR: pachy 200v failure - Call Service."));
        }
        if (c.staysOpen && !c.noPachymeter) {
            EXPECT_FALSE(control("cmdOneMeasure")->isEnabled()) << "a tonometer fault leaves only the pachymeter";
            EXPECT_FALSE(control("cmdMultiMeasure")->isEnabled());
        }
        if (c.reply == "code,1,16\r") {
            EXPECT_TRUE(panel->bPachyFault);
            EXPECT_FALSE(panel->bTonometerFault);
        }
        if (panel) panel->unloadPanel();
        // Qt holds deferred deletes back until control returns to an event loop, which this loop
        // over the cases does not do, so they are forced here; otherwise the old panel could
        // outlive its pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PanelTest, HeadRestReportsSetTheLabelButtonsAndStatus) {
    struct Case {
        const char* what;
        int startAt;
        QByteArray report;
        int rightReadings;
        const char* label;
        bool oneX, multi;
    };
    // Every case starts at a head rest whose label differs from the expected one, so the wait
    // below cannot pass before the report is handled. With 4 as the maximum, 1X needs fewer than 4
    // right readings and the multi-reading button needs none.
    const Case cases[] = {
        {"82 then 80 in one chunk: the last counts", 81, "code,82\rcode,80\r", 0, "LEFT EYE", true, true},
        {"81 with one right reading", 82, "code,81\r", 1, "RIGHT EYE", true, false},
        {"81 at the right eye's maximum", 82, "code,81\r", 4, "RIGHT EYE", false, false},
        {"163 is the right eye too", 80, "code,163\r", 0, "RIGHT EYE", true, true},
        {"82 disables both", 80, "code,82\r", 0, "CENTER", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.actAsFitInstrument(c.startAt, readingRecord("R"));
        ASSERT_TRUE(open(patient));
        panel->RightCount = c.rightReadings;
        sim.send(c.report);
        ASSERT_TRUE(waitFor([&] { return control<QLabel>("lblHeadRestStatus")->text() == c.label; }));
        // The panel is disabled while a report is read, and a Qt child counts as disabled with its
        // parent, so the buttons are compared only after the panel is back.
        ASSERT_TRUE(waitFor([&] { return panel->isEnabled(); }));
        EXPECT_EQ(control("cmdOneMeasure")->isEnabled(), c.oneX);
        EXPECT_EQ(control("cmdMultiMeasure")->isEnabled(), c.multi);
        panel->unloadPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PanelTest, AHeadRestReportThatNeverEndsGivesTheWindowBack) {
    timings.link.replyTimeOutMs = kSilenceTimeOutMs;
    sim.actAsFitInstrument(81, readingRecord("R"));
    ASSERT_TRUE(open(patient));
    // The disabled state is passing, so it is caught by a check that runs during the waits; the
    // wait below needs both this and the panel enabled again.
    testing_support::OnceDuringWaits disabledMeanwhile([&] { return !panel->isEnabled(); });
    // Without the closing carriage return the report never becomes complete.
    sim.send("cod");
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitFor([&] { return disabledMeanwhile.done() && panel->isEnabled(); }))
        << "given up after the reply time-out";
    EXPECT_GE(clock.elapsed(), timings.link.replyTimeOutMs);
    EXPECT_EQ(control<QLabel>("lblHeadRestStatus")->text(), "RIGHT EYE");
    EXPECT_TRUE(control("cmdOneMeasure")->isEnabled());
}

TEST_F(PanelTest, AnInstrumentThatHangsUpWhileIdleEndsTheSessionWithItsMessage) {
    sim.actAsFitInstrument(81, readingRecord("R"));
    ASSERT_TRUE(open(patient));
    sim.hangUp();
    ASSERT_TRUE(waitFor([&] { return panel.isNull() || !panel->isVisible(); }));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0], "Error while accessing the serial port.\n\nPlease check the serial port connection.");
    EXPECT_TRUE(main.mainMenuEnabled);
}

TEST_F(PanelTest, AnInstrumentThatDoesNotAnswerClosesThePanel) {
    timings.link.replyTimeOutMs = kSilenceTimeOutMs;
    // The simulator was not told to act as a fit instrument, so the device test meets silence.
    ASSERT_FALSE(open(patient));
    EXPECT_EQ(prompts.messages(), QStringList{NotResponding});
    EXPECT_EQ(status.statusMessage, "") << "the floating message goes with the panel";
    EXPECT_TRUE(panel.isNull() || !panel->isVisible());
    EXPECT_EQ(main.windowTitle(), "Veltrano");
}

TEST_F(PanelTest, AQuickSessionNamesItselfAndPrintAndExportFollowDone) {
    sim.actAsFitInstrument(81, readingRecord("R"));
    // Enabled first, so that finding it disabled afterwards shows that opening a session did it.
    main.button("print")->setEnabled(true);
    ASSERT_TRUE(open(0));
    EXPECT_EQ(main.windowTitle(), "Veltrano - Quick mode");
    EXPECT_FALSE(main.button("print")->isEnabled());
    EXPECT_FALSE(main.button("export")->isEnabled());
}

TEST_F(PanelTest, CancelBeforeAnyReadingClosesWithoutAQuestion) {
    sim.actAsFitInstrument(81, readingRecord("R"));
    ASSERT_TRUE(open(patient));
    ASSERT_TRUE(click("cmdCancel"));
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_TRUE(panel.isNull() || !panel->isVisible());
    EXPECT_FALSE(main.button("print")->isEnabled());
}

TEST_F(PanelTest, DocksAtTheLeftOfTheWindowAreaAndFollowsItsSize) {
    sim.actAsFitInstrument(81, readingRecord("R"));
    ASSERT_TRUE(open(patient));
    EXPECT_EQ(panel->geometry().topLeft(), main.area->geometry().topLeft());
    EXPECT_EQ(panel->width(), 282);
    EXPECT_EQ(panel->height(), main.area->height());
    main.resize(1000, 700);
    // The resize has to reach the window area before the panel measures itself against it.
    QCoreApplication::processEvents();
    panel->SetWindowSizeAndPosition();
    EXPECT_EQ(panel->height(), main.area->height());
    const QPushButton* done = control("cmdDone");
    EXPECT_EQ(done->y() + done->height() + 8, panel->height());
}
