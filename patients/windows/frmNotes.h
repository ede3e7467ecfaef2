#pragma once

#include "widgets/TagDialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
namespace app { class FilteredLineEdit; }
namespace db { class Database; }

// "Exam notes": medications, conditions and two exam notes per eye, filled from
// the patient's newest measure of each eye, with the right eye's notes copied to
// the left on request. It writes nothing; the caller reads tag() ("" after
// Measure, "cancel" after Cancel, "abort" when closed otherwise) and the boxes.
class frmNotes : public app::TagDialog {
    Q_OBJECT
public:
    enum Row { Meds, Conditions, Notes1, Notes2 };
    static constexpr int RowCount = 4;

    frmNotes(db::Database& db, int patientId, QWidget* parent = nullptr);
    // The box of one row for the right (0) or left (1) eye.
    app::FilteredLineEdit* box(Row row, int eye) const { return boxes_[size_t(row)][size_t(eye)]; }

private:
    void load(int patientId);
    void copyRow(int row);
    void chkCopy_Click(int row);
    void chkCopyAll_Click();
    void rightChanged(int row);

    db::Database& db_;
    std::array<std::array<app::FilteredLineEdit*, 2>, RowCount> boxes_{};
    std::array<QCheckBox*, RowCount> copyBoxes_{};
    QCheckBox* chkCopyAll = nullptr;
    QPushButton* cmdMeasure = nullptr;
    QPushButton* cmdClose = nullptr;
};
