// The review of a pachymeter reading's 25 single values, driven with real keys
// and clicks offscreen.
#include "instrument/PachyReadingRecord.h"
#include "instrument/session/windows/frmViewCCT.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PersonClick.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// 550, a failed 0, 540 and 22 times 560; the instrument's average and SD.
QByteArray recordText() {
    QByteArray text = "550,0,540";
    for (int i = 3; i < 25; ++i) text += ",560";
    return text + ",553.2,6.3";
}

// Each test gets a fresh dialog, already loaded, shown and active. Expected figures come from
// recordText(): box 1 holds the failed reading, box 2 the lowest value, and the average and SD at
// the end differ on purpose from what the 24 good values give, so a test can tell which pair is on
// show.
class CCTValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        instrument::PachyReadingRecord record;
        ASSERT_TRUE(instrument::PachyReadingRecord::decode(recordText(), record));
        dlg.setReadings(record);
        dlg.load();
        dlg.show();
        dlg.activateWindow();
        // Focus and key tests need an active window, since a box in an inactive one does not
        // report hasFocus(). A failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    QLineEdit* box(int i) const { return dlg.findChild<QLineEdit*>(QStringLiteral("txtCCTValues(%1)").arg(i)); }
    QPushButton* button(const char* name) const { return dlg.findChild<QPushButton*>(name); }
    bool greyed(int i) const { return box(i)->palette().color(QPalette::Text) == frmViewCCT::greyText(); }
    // A key pressed in box i, with the focus there as the user would have it.
    void key(int i, Qt::Key k) {
        box(i)->setFocus();
        QTest::keyClick(box(i), k);
    }
    // Gives -1 when the focus is on none of the boxes, so a lost focus fails the comparison
    // instead of passing as box 0.
    int focusedBox() const {
        for (int i = 0; i < frmViewCCT::kBoxes; ++i)
            if (box(i)->hasFocus()) return i;
        return -1;
    }

    frmViewCCT dlg;
};

TEST_F(CCTValuesTest, FailedReadingsAreEmptyAndGreyAndTheInstrumentsFiguresShowFirst) {
    EXPECT_EQ(box(0)->text(), "550");
    EXPECT_EQ(dlg.boxTag(0), "*");
    EXPECT_FALSE(greyed(0));
    EXPECT_EQ(box(1)->text(), "");
    EXPECT_EQ(dlg.boxTag(1), "");
    EXPECT_TRUE(greyed(1));
    // These are the record's own figures. The 24 good values would give 558.8 and 4.5, which
    // appear only after a value is rejected or accepted.
    EXPECT_EQ(dlg.averageText(), "553.2");
    EXPECT_EQ(dlg.sdText(), "6.3");
    EXPECT_EQ(dlg.Lowest(), 540);
    EXPECT_EQ(focusedBox(), 0);
    EXPECT_TRUE(box(7)->isReadOnly());
    EXPECT_FALSE(dlg.findChild<QWidget*>("chkSelectAll")->isVisible());
    dlg.grab().save(testing_support::testOutputDir() + "/measured_cct_values.png");
}

TEST_F(CCTValuesTest, ArrowKeysWalkTheBoxesAndWrapIntoTheNextColumn) {
    // Left and Right step by one, Up and Down by five. Down from the bottom of a column goes to
    // the top of the next: 20 + 5 = 25 lands on 1 and 23 + 5 = 28 on 4. Up undoes this, 1 to 20.
    // The corners 24 and 0 lead to each other in both directions.
    const struct { int from; Qt::Key key; int to; } cases[] = {
        {3, Qt::Key_Right, 4},  {24, Qt::Key_Right, 0}, {0, Qt::Key_Left, 24}, {7, Qt::Key_Left, 6},
        {7, Qt::Key_Down, 12},  {24, Qt::Key_Down, 0},  {20, Qt::Key_Down, 1}, {23, Qt::Key_Down, 4},
        {12, Qt::Key_Up, 7},    {0, Qt::Key_Up, 24},    {1, Qt::Key_Up, 20},   {4, Qt::Key_Up, 23},
    };
    for (const auto& c : cases) {
        key(c.from, c.key);
        EXPECT_EQ(focusedBox(), c.to) << c.from << " key " << c.key;
    }
    QApplication::processEvents();
    // Box 23 is where the last row of the table leaves the focus, so a row added after it changes
    // the box to look at here.
    EXPECT_EQ(box(23)->selectedText(), "560") << "a box that gets the focus selects its text";
}

TEST_F(CCTValuesTest, DeleteRejectsInsertAcceptsAndTheFiguresFollow) {
    key(2, Qt::Key_Delete);
    EXPECT_EQ(dlg.boxTag(2), "");
    EXPECT_TRUE(greyed(2));
    EXPECT_EQ(box(2)->text(), "540") << "a rejected value stays in its box";
    // Without the 540, (550 + 22 * 560) / 23 = 559.57. The SD divides by n - 1: the squared
    // deviations sum to about 95.65, and the root of 95.65 / 22 is 2.09; dividing by 23 would show
    // 2.0.
    EXPECT_EQ(dlg.averageText(), "559.6");
    EXPECT_EQ(dlg.sdText(), "2.1");
    EXPECT_EQ(dlg.Lowest(), 540) << "rejecting the lowest value does not change Lowest";

    key(2, Qt::Key_Insert);
    EXPECT_EQ(dlg.boxTag(2), "*");
    EXPECT_FALSE(greyed(2));
    // Accepting the value again gives 13410 / 24 = 558.75, shown as 558.8. The instrument's 553.2
    // does not come back, although the same values are accepted as at the start.
    EXPECT_EQ(dlg.averageText(), "558.8");
    EXPECT_EQ(dlg.sdText(), "4.5");

    key(1, Qt::Key_Insert);
    EXPECT_EQ(dlg.boxTag(1), "") << "an empty box cannot be accepted";
    EXPECT_TRUE(greyed(1));
}

TEST_F(CCTValuesTest, RejectingEveryValueShowsNoFiguresAndOkCannotEndTheDialog) {
    for (int i = 0; i < frmViewCCT::kBoxes; ++i) key(i, Qt::Key_Delete);
    EXPECT_EQ(dlg.averageText(), "---");
    EXPECT_EQ(dlg.sdText(), "---");
    EXPECT_FALSE(button("cmdOK")->isEnabled());
    QTest::keyClick(box(24), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible()) << "Enter does not take a disabled OK";
    // Lowest belongs to the readings, not to the accepted ones, so it keeps its value even with
    // nothing accepted.
    EXPECT_EQ(dlg.Lowest(), 540);
    key(10, Qt::Key_Insert);
    EXPECT_TRUE(button("cmdOK")->isEnabled());
    EXPECT_EQ(dlg.averageText(), "560.0");
    // One accepted value has an SD of 0.0, a case of its own because n - 1 is zero there.
    EXPECT_EQ(dlg.sdText(), "0.0");
}

TEST_F(CCTValuesTest, OkCancelAndEscAnswerInTheTag) {
    const struct { const char* how; const char* tag; } cases[] = {{"cmdOK", ""}, {"cmdCancel", "cancel"}, {"Esc", "cancel"}};
    for (const auto& c : cases) {
        // Set up before exec(), which does not return until the dialog has closed.
        testing_support::whenShown<frmViewCCT>([&](frmViewCCT& d) {
            if (QString(c.how) == "Esc")
                QTest::keyClick(d.findChild<QLineEdit*>("txtCCTValues(5)"), Qt::Key_Escape);
            else if (!testing_support::clickAsPerson(d.findChild<QPushButton*>(c.how)))
                d.reject();  // the refused press failed the test; the dialog closes so that it ends
        });
        dlg.exec();
        EXPECT_EQ(dlg.tag(), c.tag) << c.how;
        EXPECT_FALSE(dlg.isVisible());
    }
}

TEST(CCTValuesLowest, IsTheSmallestValueAboveZeroOrZeroWithoutOne) {
    const struct { QByteArray first; QByteArray rest; int lowest; } cases[] = {
        {"0", "530", 530}, {"-5", "530", 530}, {"520", "530", 520}, {"0", "0", 0}};
    for (const auto& c : cases) {
        QByteArray text = c.first;
        for (int i = 1; i < 25; ++i) text += "," + c.rest;
        instrument::PachyReadingRecord record;
        // The two last fields are the average and the SD. An average of 530 beside 25 zeros shows
        // that Lowest is taken from the single values alone.
        ASSERT_TRUE(instrument::PachyReadingRecord::decode(text + ",530,0", record));
        frmViewCCT dlg;
        dlg.setReadings(record);
        EXPECT_EQ(dlg.Lowest(), c.lowest) << c.first.toStdString() << " " << c.rest.toStdString();
        // With no value above zero there is nothing to accept, so OK starts out disabled.
        EXPECT_EQ(dlg.findChild<QPushButton*>("cmdOK")->isEnabled(), c.lowest > 0);
    }
}

}  // namespace
