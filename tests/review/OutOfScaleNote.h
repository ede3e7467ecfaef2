#pragma once

#include "review/windows/PictureBox.h"
#include "review/windows/frmViewMeasurements.h"
#include "tests/support/DrawnText.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace review_tests {

// The History page's out-of-scale note, shown: whole, by the size-scale
// button (touching it at a side or a corner), over nothing the trend graph
// drew (axis numbers, titles, axes) and clear of the patient's name. The
// graph as shown is saved under pictureName for a person to look at.
inline void ExpectOutOfScaleNoteClearOfTheGraph(const frmViewMeasurements& review, const QString& pictureName) {
    auto* chart = review.findChild<PictureBox*>("picHistory");
    auto* note = review.findChild<QLabel*>("lblOutScale");
    auto* button = review.findChild<QWidget*>("cmdSizeScale");
    auto* patient = review.findChild<QWidget*>("lblPatientData");
    ASSERT_TRUE(chart && note && button && patient);
    ASSERT_TRUE(note->isVisible()) << "no measure lies beyond the scale";
    chart->grab().save(QDir(testing_support::testOutputDir()).filePath(pictureName));
    const QRect place = note->geometry();
    EXPECT_TRUE(chart->rect().contains(place)) << "the note is cut off";
    if (note->wordWrap()) EXPECT_GE(place.height(), note->heightForWidth(place.width())) << "the note is cut short";
    else EXPECT_GE(place.width(), note->sizeHint().width()) << "the note is cut short";
    EXPECT_TRUE(place.adjusted(-1, -1, 1, 1).intersects(button->geometry()) && !place.intersects(button->geometry()))
        << "the note at (" << place.x() << ", " << place.y() << "), the button at (" << button->x() << ", "
        << button->y() << ")";
    const QRect under = testing_support::InkBox(chart->image(), place, review.preferences().trend.frame.lineColour);
    EXPECT_TRUE(under.isEmpty()) << "the note covers what the graph drew at (" << under.x() << ", " << under.y()
                                 << "), " << under.width() << " x " << under.height();
    EXPECT_FALSE(place.intersects(patient->geometry())) << "the note covers the patient's name";
}

}  // namespace review_tests
