#pragma once

#include "charting/windows/SettingBinding.h"
#include "charting/windows/UserScale.h"

#include "widgets/TagDialog.h"

#include <QStringList>

#include <array>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
namespace app {
class FilteredLineEdit;
class Prompts;
struct AppContext;
}  // namespace app

namespace charting {

class ColourSwatch;
class UpDownControl;

// What tells the two graph property dialogs apart on their common ground.
struct GraphDialogText {
    QString objectName;        // "frmDrawProp"
    QString caption;           // "Drawing Properties"
    QStringList tabs;          // "Scales" first
    QString lineWidthCaption;  // "Line width"
    QString notCompatible;     // the message for a scale the chart cannot draw
};

// The common ground of the drawing and points properties dialogs: the tab strip
// with its pages, the "Scales" page (chart colours, axis line width, the six
// scale boxes), OK with the scale rules and Cancel. A derived dialog builds its
// own pages and names the controls it keeps in "Preferences.ini", in the order
// they are read and written; the scale is handed back to the opener and never
// stored. tag() is "" after OK and "cancel" otherwise.
class GraphPropertiesDialog : public app::TagDialog {
    Q_OBJECT
public:
    // The six scale boxes, read as their leading numbers ("." as decimal point,
    // 0 for a box that holds none); the opener writes its scale before showing.
    UserScale scale() const;
    void setScale(const UserScale& scale);
    // The axis line width the up-down shows.
    int lineWidth() const;

protected:
    // context: the files the settings are read from and written to;
    // prompts: the colour choices and the scale messages.
    GraphPropertiesDialog(const GraphDialogText& text, const app::AppContext& context, app::Prompts& prompts,
                          QWidget* parent);

    QWidget* page(int index) const { return picTab_.at(static_cast<size_t>(index)); }
    // The controls the dialog keeps, in the order they are read and written.
    virtual std::vector<SettingBinding> settingBindings() const = 0;
    void loadSettings();

    // Control builders for the pages; positions in twips, relative to the parent.
    static QGroupBox* makeFrame(QWidget* parent, const QString& caption, int left, int top,
                                int width, int height);
    static QLabel* makeLabel(QWidget* parent, const QString& caption, int left, int top,
                             int width = 900);
    ColourSwatch* makeSwatch(QWidget* parent, const QString& name, int left, int top);
    // A read-only two-character text box with its up-down beside it.
    static UpDownControl* makeWidthControl(QWidget* parent, const QString& textName,
                                           const QString& upDownName, int maximum, int left,
                                           int top);
    static QComboBox* makeShapeList(QWidget* parent, const QString& name, const QStringList& items,
                                    int left, int top);
    static QCheckBox* makeFilledBox(QWidget* parent, const QString& name, int left, int top);

    ColourSwatch* picBackcolor = nullptr;
    ColourSwatch* picLineColor = nullptr;
    ColourSwatch* picScaleBg = nullptr;
    UpDownControl* updLineWidth = nullptr;

private:
    void buildScalesPage(const QString& lineWidthCaption);
    void buildScaleFrame(const QString& caption, int left, std::array<app::FilteredLineEdit**, 3> boxes,
                         const QString& axis);
    void tbsDrawProp_Click(int index);
    void cmdOK_Click();

    const app::AppContext& context_;
    app::Prompts& prompts_;
    QTabBar* tbsDrawProp = nullptr;
    std::vector<QWidget*> picTab_;
    app::FilteredLineEdit* txtMinX = nullptr;
    app::FilteredLineEdit* txtMaxX = nullptr;
    app::FilteredLineEdit* txtStepX = nullptr;
    app::FilteredLineEdit* txtMinY = nullptr;
    app::FilteredLineEdit* txtMaxY = nullptr;
    app::FilteredLineEdit* txtStepY = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QString notCompatible_;
};

}  // namespace charting
