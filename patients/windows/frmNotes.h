#pragma once

#include "widgets/TagDialog.h"

#include "patients/MeasureNotes.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
namespace app { class FilteredLineEdit; class Prompts; }
namespace db { class Database; }

// "Exam notes": medications, conditions and two exam notes per eye, filled from
// the patient's newest measure of each eye, with the right eye's notes copied to
// the left on request. It writes nothing; the caller loads it, shows it when
// the load went through, and reads tag() ("" after Measure, "cancel" after
// Cancel, "abort" when closed otherwise) and the boxes.
class frmNotes : public app::TagDialog {
    Q_OBJECT
public:
    enum Row { Meds, Conditions, Notes1, Notes2 };
    static constexpr int RowCount = 4;

    frmNotes(db::Database& db, app::Prompts& prompts, int patientId, QWidget* parent = nullptr);
    // The patient's name and notes. False when they could not be read: the user
    // has been told, and every box stays empty rather than showing part of them.
    bool load();
    // The box of one row for the right (0) or left (1) eye.
    app::FilteredLineEdit* box(Row row, int eye) const { return boxes_[size_t(row)][size_t(eye)]; }

private:
    bool readInto(std::array<patients::ExamNotes, 2>& notes, QString& title);
    void copyRow(int row);
    void chkCopy_Click(int row);
    void chkCopyAll_Click();
    void rightChanged(int row);

    db::Database& db_;
    app::Prompts& prompts_;
    int patientId_ = 0;
    std::array<std::array<app::FilteredLineEdit*, 2>, RowCount> boxes_{};
    std::array<QCheckBox*, RowCount> copyBoxes_{};
    QCheckBox* chkCopyAll = nullptr;
    QPushButton* cmdMeasure = nullptr;
    QPushButton* cmdClose = nullptr;
};
