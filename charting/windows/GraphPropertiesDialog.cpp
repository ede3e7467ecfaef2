/*
 * Builds the tabbed dialog on which the graph property dialogs are based and runs it from loading
 * to OK. The constructor makes one empty page for each tab and fills the first; the derived class
 * fills the others and lists its controls through settingBindings. loadSettings and the OK handler
 * walk that same list, so a control is read from and written to the same key. OK judges the six
 * scale boxes first and writes the settings only when the scale is accepted; a refusal shows a
 * message and leaves the dialog open. The scale itself is left for the opener to fetch with
 * scale().
 */
#include "charting/windows/GraphPropertiesDialog.h"

#include "core/NumberText.h"
#include "core/Prompts.h"
#include "widgets/FilteredLineEdit.h"
#include "widgets/WindowLayout.h"
#include "charting/windows/ColourSwatch.h"
#include "charting/GraphSettings.h"
#include "charting/windows/UpDownControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

using app::makeControl;
using app::place;

namespace charting {

namespace {

// Whole numbers without sign: the chart frame needs no more, and a stray "-" or
// "." would only make a scale the rules refuse.
bool isScaleCharacter(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// In twips, 1440 to the inch. The page starts where the tab strip ends (120 + 360 = 480) and ends
// at 120 + 5760 = 5880, which leaves a margin of 120 in the 6000 wide window; its bottom at 4170
// stays above the buttons at 4305.
constexpr int PageLeft = 120, PageTop = 480, PageWidth = 5760, PageHeight = 3690;
constexpr int RowHeight = 315;

}  // namespace

GraphPropertiesDialog::GraphPropertiesDialog(const GraphDialogText& text, const app::AppContext& context,
                                             app::Prompts& prompts, QWidget* parent)
    : TagDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      context_(context),
      prompts_(prompts),
      notCompatible_(text.notCompatible) {
    // Cancel, Escape and a close from elsewhere write nothing and answer "cancel".
    closeMeansCancel();
    setObjectName(text.objectName);
    setWindowTitle(text.caption);
    setModal(true);
    app::setFixedSizeTwips(this, 6000, 4950);

    tbsDrawProp = makeControl<QTabBar>(this, "tbsDrawProp");
    place(tbsDrawProp, PageLeft, 120, PageWidth, 360);
    // Tab and page share an index, which is how tbsDrawProp_Click finds the page to show. The
    // pages must exist before buildScalesPage runs, because page() throws for an index that is not
    // there; text.tabs therefore needs at least one entry.
    for (int i = 0; i < text.tabs.size(); ++i) {
        tbsDrawProp->addTab(text.tabs.at(i));
        auto* pageFrame = makeControl<QFrame>(this, QStringLiteral("picTab(%1)").arg(i));
        pageFrame->setFrameShape(QFrame::StyledPanel);
        picTab_.push_back(pageFrame);
    }
    buildScalesPage(text.lineWidthCaption);

    cmdOK = app::makeButton(this, "cmdOK", QStringLiteral("OK"), {2880, 4305, 1395, 450}, this,
                            &GraphPropertiesDialog::cmdOK_Click);
    // Enter in one of the scale boxes acts as OK. Cancel gives up auto-default below, so it does
    // not take over as the default button when it gets the focus.
    cmdOK->setDefault(true);
    cmdCancel = app::makeButton(this, "cmdCancel", QStringLiteral("Cancel"),
                                {4485, 4305, 1395, 450}, this, &GraphPropertiesDialog::reject);
    cmdCancel->setAutoDefault(false);

    // Connected only after the tabs are added, since adding the first tab already emits
    // currentChanged. The direct call that follows gives the pages their first position and leaves
    // only the first one visible.
    connect(tbsDrawProp, &QTabBar::currentChanged, this, &GraphPropertiesDialog::tbsDrawProp_Click);
    tbsDrawProp_Click(0);
}

void GraphPropertiesDialog::buildScalesPage(const QString& lineWidthCaption) {
    QWidget* scales = page(0);
    QGroupBox* appearance = makeFrame(scales, QStringLiteral("Appearance"), 120, 120, 5520, 1260);
    makeLabel(appearance, QStringLiteral("Chart area"), 150, 375, 1020);
    picBackcolor = makeSwatch(appearance, "picBackcolor", 1170, 330);
    makeLabel(appearance, QStringLiteral("Axis color"), 1950, 375, 1020);
    picLineColor = makeSwatch(appearance, "picLineColor", 2970, 330);
    makeLabel(appearance, QStringLiteral("Plot area"), 3750, 375);
    picScaleBg = makeSwatch(appearance, "picScaleBg", 4650, 330);
    makeLabel(appearance, lineWidthCaption, 150, 825, 1020);
    updLineWidth =
        makeWidthControl(appearance, "txtLineWidth", "updLineWidth", MaxAxisLineWidth, 1170, 780);

    // The box addresses go in as minimum, maximum, step, the row order buildScaleFrame relies on.
    // The two frames line up with the one above: the second ends at 3000 + 2640 = 5640, as does
    // 120 + 5520.
    buildScaleFrame(QStringLiteral("X Values"), 120, {&txtMinX, &txtMaxX, &txtStepX}, "X");
    buildScaleFrame(QStringLiteral("Y Values"), 3000, {&txtMinY, &txtMaxY, &txtStepY}, "Y");
}

// Creates the three labelled boxes of one axis and stores each through the address of the member
// that is to hold it. The axis letter completes the object name, so "txtMin" and "X" give
// "txtMinX".
void GraphPropertiesDialog::buildScaleFrame(const QString& caption, int left,
                                            std::array<app::FilteredLineEdit**, 3> boxes,
                                            const QString& axis) {
    QGroupBox* frame = makeFrame(page(0), caption, left, 1500, 2640, 1950);
    const struct { const char* caption; const char* name; int maxLength; const char* text; } rows[] = {
        {"Min", "txtMin", 4, "0"}, {"Max", "txtMax", 4, "100"}, {"Step", "txtStep", 3, "10"}};
    for (int i = 0; i < 3; ++i) {
        // The rows start at 375, 855 and 1335; the last box ends at 1650, inside the frame's
        // height of 1950.
        const int top = 375 + 480 * i;
        makeLabel(frame, rows[i].caption, 180, top + 45, 600);
        auto* box = makeControl<app::FilteredLineEdit>(frame, rows[i].name + axis);
        place(box, 900, top, 1020, RowHeight);
        // The limit also cuts text set by the program: a maximum of 12500 passed to setScale would
        // show as 1250. Callers should keep to four characters for a minimum or maximum and three
        // for a step.
        box->setMaxLength(rows[i].maxLength);
        box->setText(rows[i].text);
        box->setCharacterFilter(isScaleCharacter);
        *boxes[static_cast<size_t>(i)] = box;
    }
}

QGroupBox* GraphPropertiesDialog::makeFrame(QWidget* parent, const QString& caption, int left,
                                            int top, int width, int height) {
    auto* frame = new QGroupBox(caption, parent);
    place(frame, left, top, width, height);
    return frame;
}

QLabel* GraphPropertiesDialog::makeLabel(QWidget* parent, const QString& caption, int left, int top,
                                         int width) {
    auto* label = new QLabel(caption, parent);
    place(label, left, top, width, 255);
    return label;
}

// Not static like the other builders, because the swatch needs the dialog's prompts_ to open the
// colour dialog.
ColourSwatch* GraphPropertiesDialog::makeSwatch(QWidget* parent, const QString& name, int left,
                                                int top) {
    auto* swatch = makeControl<ColourSwatch>(parent, name, prompts_);
    place(swatch, left, top, 600, RowHeight);
    return swatch;
}

UpDownControl* GraphPropertiesDialog::makeWidthControl(QWidget* parent, const QString& textName,
                                                       const QString& upDownName, int maximum,
                                                       int left, int top) {
    auto* text = makeControl<app::FilteredLineEdit>(parent, textName);
    place(text, left, top, 420, RowHeight);
    // Two characters hold numbers up to 99, so maximum must not be larger or the text would be
    // cut.
    text->setMaxLength(2);
    text->setReadOnly(true);
    auto* upDown = makeControl<UpDownControl>(parent, upDownName);
    place(upDown, left + 420, top, 240, RowHeight);
    // Setting the range raises the control's initial 0 to 1, and connecting the buddy then writes
    // that 1 into the text box.
    upDown->setRange(1, maximum);
    upDown->setBuddy(text);
    return upDown;
}

QComboBox* GraphPropertiesDialog::makeShapeList(QWidget* parent, const QString& name,
                                                const QStringList& items, int left, int top) {
    auto* list = makeControl<QComboBox>(parent, name);
    place(list, left, top, 1500, RowHeight);
    list->addItems(items);
    return list;
}

QCheckBox* GraphPropertiesDialog::makeFilledBox(QWidget* parent, const QString& name, int left,
                                                int top) {
    auto* box = makeControl<QCheckBox>(parent, name, QStringLiteral("Filled"));
    place(box, left, top, 1200, RowHeight);
    return box;
}

UserScale GraphPropertiesDialog::scale() const {
    auto read = [](const QLineEdit* box) { return app::ParseLeadingNumber(box->text()); };
    // The values follow the member order of UserScale, horizontal axis first. An empty step box
    // reads as 0, which CheckUserScale refuses as not compatible.
    return UserScale{read(txtMinX), read(txtMaxX), read(txtStepX),
                     read(txtMinY), read(txtMaxY), read(txtStepY)};
}

void GraphPropertiesDialog::setScale(const UserScale& s) {
    const std::pair<QLineEdit*, double> boxes[] = {{txtMinX, s.minX}, {txtMaxX, s.maxX},
                                                   {txtStepX, s.stepX}, {txtMinY, s.minY},
                                                   {txtMaxY, s.maxY}, {txtStepY, s.stepY}};
    // Up to 15 significant digits without trailing zeros, so 100.0 appears as "100"; the decimal
    // point is "." whatever the locale, as scale() reads it back.
    for (const auto& [box, value] : boxes) box->setText(QString::number(value, 'g', 15));
}

int GraphPropertiesDialog::lineWidth() const { return updLineWidth->value(); }

void GraphPropertiesDialog::loadSettings() {
    // The bindings come from a pure virtual method and point at controls of the derived dialog, so
    // this must not run from this class's constructor, nor before the derived pages are built.
    for (const SettingBinding& binding : settingBindings()) LoadSetting(context_, binding);
}

void GraphPropertiesDialog::tbsDrawProp_Click(int index) {
    for (size_t i = 0; i < picTab_.size(); ++i) {
        QWidget* pageFrame = picTab_[i];
        place(pageFrame, PageLeft, PageTop, PageWidth, PageHeight);
        // An index of -1, which a tab bar reports when it has no current tab, hides every page.
        pageFrame->setVisible(static_cast<int>(i) == index);
    }
}

void GraphPropertiesDialog::cmdOK_Click() {
    // The check comes before any write, so a refused scale leaves the stored settings as they
    // were.
    switch (CheckUserScale(scale())) {
    case ScaleVerdict::Accepted:
        // The settings are written before accept() ends the dialog, so an opener that rereads them
        // afterwards gets the new values.
        for (const SettingBinding& binding : settingBindings()) SaveSetting(context_, binding);
        accept();
        return;
    case ScaleVerdict::StepYTooSmall:
        prompts_.message(QStringLiteral("The Step Y value is too small."), app::MsgButtons::OK,
                               app::MsgIcon::Critical);
        return;
    case ScaleVerdict::StepXTooSmall:
        prompts_.message(QStringLiteral("The Step X value is too small."), app::MsgButtons::OK,
                               app::MsgIcon::Critical);
        return;
    case ScaleVerdict::NotCompatible:
        prompts_.message(notCompatible_, app::MsgButtons::OK, app::MsgIcon::Critical);
        return;
    }
}

}  // namespace charting
