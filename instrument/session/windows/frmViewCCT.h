#pragma once

#include "widgets/TagDialog.h"

#include <QColor>
#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace instrument { struct PachyReadingRecord; }

// "Measured CCT Values": the 25 single readings of a pachymeter reading, five to
// a row. The user accepts (Insert) or rejects (Delete) each reading and walks the
// boxes with the arrow keys; the average and deviation follow the accepted ones.
// tag(): "" after OK, "cancel" after Cancel or Esc.
class frmViewCCT : public app::TagDialog {
    Q_OBJECT
public:
    static constexpr int kBoxes = 25;

    explicit frmViewCCT(QWidget* parent = nullptr);

    // The load: the locale font.
    void load();
    // Each reading above 0 in its box, accepted; the others empty and grey. The
    // average and deviation show what the instrument sent.
    void setReadings(const instrument::PachyReadingRecord& record);

    // The smallest value above 0 among the boxes, accepted or not; 0 without one.
    std::int16_t Lowest() const;
    // The boxes' Tag: "*" for an accepted box, "" otherwise.
    QString boxTag(int i) const { return accepted_[static_cast<size_t>(i)] ? QStringLiteral("*") : QString(); }
    QString averageText() const;
    QString sdText() const;

    // Averages the accepted readings above 0 into txtAvg and txtSD ("---" without one).
    void UpdateStatistics();

    // The colour of a rejected or empty box's text.
    static QColor greyText() { return QColor(109, 109, 109); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool canAccept() const override;

private:
    void buildControls();
    int boxValue(int i) const;
    void setAccepted(int i, bool on);
    bool anyAccepted() const;
    void txtCCTValues_KeyDown(int i, int key);
    void chkSelectAll_Click();
    static int nextBox(int i, int key);

    QLabel* lblAvg = nullptr;
    QLineEdit* txtAvg = nullptr;
    QLabel* lblSD = nullptr;
    QLineEdit* txtSD = nullptr;
    QGroupBox* fraThickness = nullptr;
    std::array<QLineEdit*, kBoxes> txtCCTValues{};
    std::array<QLabel*, 2> lblHelp{};
    QCheckBox* chkSelectAll = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    std::array<bool, kBoxes> accepted_{};
};
