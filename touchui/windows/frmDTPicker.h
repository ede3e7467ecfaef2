#pragma once

#include "touchui/DateParts.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QLabel;
class QPushButton;
class QTimer;
namespace app {
struct AppContext;
class DateField;
class FormRegistry;
class FilteredLineEdit;
}  // namespace app

namespace touchui {

// The touch pop-up of a date field: the day, month and year in three large
// boxes, in the order the locale writes a short date, each with an up and a
// down arrow. Every step and every accepted number goes into the field at once;
// closing writes nothing more and there is no cancel. A held arrow repeats.
class frmDTPicker : public QDialog {
    Q_OBJECT
public:
    // `context` tells whether the pop-up keyboard is on; `forms` whether the
    // on-screen keyboard is open already (the numeric keyboard registers there).
    frmDTPicker(app::AppContext& context, app::FormRegistry& forms, QWidget* parent = nullptr);

    // The field to edit: places the pop-up beside it and fills the three boxes.
    void setDTPickerControl(app::DateField* field);

    const DateColumns& columns() const { return columns_; }
    // One step of a column, as its arrow's click does.
    void step(int column, int direction);

protected:
    // Enter and Esc press "OK": a number typed into a box is written first,
    // as when "OK" is tapped and takes the focus.
    void done(int result) override;
    // The close box writes nothing: a number typed but not yet written is dropped.
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildColumn(int column);
    void txtDate_GotFocus(int column);
    void txtDate_LostFocus(int column);
    void txtDate_MouseUp(int column);
    // Writes the box's number into its part; false when the field refused it.
    bool writeNumber(int column, const QString& text);
    void showPart(int column);
    void showPart(int column, int width);
    QDate fieldDate() const;

    app::AppContext& context_;
    app::FormRegistry& forms_;
    std::array<QPushButton*, 3> cmdUp{};
    std::array<QPushButton*, 3> cmdDown{};
    std::array<QLabel*, 3> lblDate{};
    std::array<app::FilteredLineEdit*, 3> txtDate{};
    std::array<QString, 3> tags_;
    QPushButton* cmdClose = nullptr;
    QTimer* tmrKeyUp = nullptr;
    QTimer* tmrKeyDown = nullptr;
    int upColumn_ = 0;
    int downColumn_ = 0;
    bool closingByBox_ = false;
    DateColumns columns_;
    QPointer<app::DateField> dtpDTPicker_;
};

}  // namespace touchui
