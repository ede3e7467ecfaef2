/*
 * Draws one reading's signal into an image that SignalPicture keeps and copies to the screen on
 * each paint. A resize of content_ arrives in eventFilter and runs layoutControls, which places
 * the controls, sets the right margin and ends in redraw; redraw picks the view by graphMode_. The
 * reading is held by shared pointer, and the result labels are copies of its values, written by
 * showResults, clearResults and setCCTAvg. After a change to the reading, mode, axes or
 * preferences that bypasses the layout, redraw has to be called for the graph to follow.
 */
#include "instrument/session/windows/frmViewSignal.h"

#include "charting/Canvas.h"
#include "charting/ChartText.h"
#include "charting/windows/frmPointsProp.h"
#include "core/AppContext.h"
#include "core/Twips.h"
#include "instrument/session/Reading.h"
#include "instrument/session/windows/SysMenu.h"
#include "widgets/BoxAnswers.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <cmath>

using app::makeControl;
using app::TwipsToPixels;

namespace {
constexpr int kDataWidthTwips = 1980;
constexpr int kDataHeightTwips = 3855;
// Already in pixels, unlike its neighbours, so it must not go through TwipsToPixels.
constexpr int kExpandedDataPixels = 255;
constexpr int kCloseStripTwips = 500;
constexpr int kMadeWidthTwips = 6735;
constexpr int kMadeHeightTwips = 4935;
// The least plot area in which the curves can still be told apart.
constexpr int kLeastPlotWidth = 120;
constexpr int kLeastPlotHeight = 80;
}  // namespace

SignalPicture::SignalPicture(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a mouse button is held, and the marker
    // readout could not follow a plain hover.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

// Does no drawing of its own: a repaint after the window was covered costs one image copy. Before
// the first redraw the picture is a null image and nothing is painted.
void SignalPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture);
}

void SignalPicture::mouseMoveEvent(QMouseEvent* e) { emit mouseMoved(e->position().toPoint()); }

frmViewSignal::frmViewSignal(db::Database& db, app::Prompts& prompts, const app::AppContext& context,
                             app::FormRegistry& forms, QWidget* parent)
    : QMdiSubWindow(parent), db_(db), prompts_(prompts), context_(context), forms_(forms),
      reading_(std::make_shared<session::Reading>()) {
    setObjectName("frmViewSignal");
    // Closing deletes the window, so pointers to it are dead afterwards; the reading lives on if
    // someone else holds the shared pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("View Signal"));
    // Must come first: LoadGraphPreferences colours the legend lines and the size hints ask
    // picData and cmdClose, and these pointers are null until the controls are built.
    buildControls();
    app::ApplyLocaleFont(this);
    LoadGraphPreferences();
    resize(sizeHint());
    // The tag and eye are read when the signal fires, so values set after construction are the
    // ones reported.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { emit Activated(tag_, reading_->Eye); });
}

frmViewSignal::~frmViewSignal() = default;

QSize frmViewSignal::sizeHint() const { return {TwipsToPixels(kMadeWidthTwips), TwipsToPixels(kMadeHeightTwips)}; }

// The height is the larger of two needs: the least plot with its margins, or the bottom edge of
// the data panel. A panel at y 40 that is 255 high asks for 295 pixels of graph. isVisibleTo is
// used because isVisible would be false for each control until the window itself is shown.
QSize frmViewSignal::minimumSizeHint() const {
    int graphHeight = margins_.top + margins_.bottom + kLeastPlotHeight;
    if (picData->isVisibleTo(this)) graphHeight = std::max(graphHeight, picData->y() + picData->height());
    const int closeStrip = cmdClose->isVisibleTo(this) ? TwipsToPixels(kCloseStripTwips) : 0;
    const QMargins frame = contentsMargins();
    const QSize contents(margins_.left + margins_.right + kLeastPlotWidth, graphHeight + closeStrip);
    return contents.grownBy(frame).expandedTo(QMdiSubWindow::minimumSizeHint());
}

void frmViewSignal::buildControls() {
    content_ = new QWidget(this);
    content_->setObjectName("frmViewSignalClient");
    setWidget(content_);
    // From here on a resize of content_ leads to layoutControls, which uses controls made further
    // down, so no Resize may be delivered before this method has finished.
    content_->installEventFilter(this);
    picGraph = makeControl<SignalPicture>(content_, "picGraph");
    connect(picGraph, &SignalPicture::mouseMoved, this, &frmViewSignal::picGraph_MouseMove);
    cmdNotes = makeControl<QPushButton>(picGraph, "cmdNotes");
    cmdNotes->setToolTip(QStringLiteral("View notes"));
    cmdNotes->resize(TwipsToPixels(375), TwipsToPixels(390));
    cmdNotes->hide();
    buildDataPanel();
    cmdDrawProperties = makeControl<QPushButton>(picGraph, "cmdDrawProperties", QStringLiteral("..."));
    cmdDrawProperties->setToolTip(QStringLiteral("Drawing properties"));
    cmdDrawProperties->resize(TwipsToPixels(375), TwipsToPixels(390));
    connect(cmdDrawProperties, &QPushButton::clicked, this, &frmViewSignal::cmdDrawProperties_Click);
    lblPointRef = makeControl<QLabel>(picGraph, "lblPointRef");
    lblPointRef->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid black; }"));
    lblPointRef->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    lblPointRef->hide();
    lblPatientData = makeControl<QLabel>(picGraph, "lblPatientData");
    cmdPrev = makeControl<QPushButton>(content_, "cmdPrev", QStringLiteral("<"));
    cmdPrev->setToolTip(QStringLiteral("Show the previously selected measure"));
    cmdNext = makeControl<QPushButton>(content_, "cmdNext", QStringLiteral(">"));
    cmdNext->setToolTip(QStringLiteral("Show the next selected measure"));
    // Both start hidden and disabled; code that wants them must show and enable them separately.
    for (QPushButton* b : {cmdPrev, cmdNext}) {
        b->resize(TwipsToPixels(375), TwipsToPixels(375));
        b->hide();
        b->setEnabled(false);
    }
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrevNext_Click(false); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdPrevNext_Click(true); });
    cmdClose = makeControl<QPushButton>(content_, "cmdClose", QStringLiteral("Close"));
    cmdClose->resize(TwipsToPixels(1125), TwipsToPixels(375));
    // Takes the normal close path, so WA_DeleteOnClose applies here as well.
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

// Builds the panel from a table: each row carries the address of the member that receives its
// value label, so a new result needs a member and a row here, plus its line in showResults and
// clearResults.
void frmViewSignal::buildDataPanel() {
    picData = makeControl<QWidget>(picGraph, "picData");
    picData->setAutoFillBackground(true);
    QPalette white = picData->palette();
    white.setColor(QPalette::Window, Qt::white);
    picData->setPalette(white);
    picData->resize(TwipsToPixels(kDataWidthTwips), TwipsToPixels(kDataHeightTwips));
    struct Row { const char* banner; const char* bannerName; QLabel** value; const char* valueName; const char* unit; };
    const Row rows[] = {{"IOPcc:", "lblIOPCCBanner", &lblIOPCC, "lblIOPCC", "mmHg"},
                        {"IOPg:", "lblIOPGBanner", &lblIOPG, "lblIOPG", "mmHg"},
                        {"CH:", "lblCHBanner", &lblCH, "lblCH", "mmHg"},
                        {"CRF:", "lblCRFBanner", &lblCRF, "lblCRF", "mmHg"},
                        {"CCT:", "lblCCTBanner", &lblCCT, "lblCCT", "\u00b5m"},
                        {"WS:", "lblQIBanner", &lblQI, "lblQI", ""}};
    int top = 22;
    int index = 0;
    for (const Row& row : rows) {
        auto* banner = makeControl<QLabel>(picData, row.bannerName, QString::fromLatin1(row.banner));
        banner->setFont(QFont(QStringLiteral("Segoe UI"), 9, QFont::Bold));
        banner->setGeometry(4, top, 50, 18);
        *row.value = makeControl<QLabel>(picData, row.valueName);
        (*row.value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*row.value)->setGeometry(54, top, 40, 18);
        // The units go through fromUtf8 because the micro sign is not ASCII; the banners are plain
        // ASCII, so fromLatin1 is enough for them.
        auto* unit = makeControl<QLabel>(picData, QStringLiteral("lblUnit(%1)").arg(index), QString::fromUtf8(row.unit));
        unit->setGeometry(98, top, 34, 18);
        // These numbers are positions in rows, so reordering the table means changing them too.
        const bool cct = index == 4, ws = index == 5;
        // The WS row is hidden every time, the CCT row when there is no pachymeter. Their labels
        // are still created, so showResults and clearResults can write to them without a null
        // check.
        if (ws || (cct && context_.bNoPachymeter)) {
            banner->hide();
            (*row.value)->hide();
            unit->hide();
        }
        // A hidden CCT row gives up its space, while the hidden WS row keeps its own. Starting at
        // 22, the legend base is 22 + 6 * 22 = 154 with a pachymeter and 132 without.
        if (!cct || !context_.bNoPachymeter) top += 22;
        ++index;
    }
    const char* legend[] = {"Pressure:", "App no filter:", "App filtered:"};
    const char* lines[] = {"linPress", "linAppl", "linApplFilt"};
    for (int i = 0; i < 3; ++i) {
        auto* label = makeControl<QLabel>(picData, i == 2 ? QStringLiteral("lblAppFilt") : QStringLiteral("lblLegend(%1)").arg(i),
                                          QString::fromLatin1(legend[i]));
        label->setGeometry(4, top + 6 + 20 * i, 80, 18);
        auto* line = makeControl<QWidget>(picData, QString::fromLatin1(lines[i]));
        line->setGeometry(86, top + 14 + 20 * i, 40, 2);
        line->setAutoFillBackground(true);
        // The index has to match style_.curves, from which LoadGraphPreferences takes the colour
        // of the line.
        legendLines_[static_cast<size_t>(i)] = line;
        if (i == 2) {
            lblAppFilt = label;
            linApplFilt = line;
        }
    }
    picReferences = makeControl<QWidget>(picGraph, "picReferences");
    picReferences->resize(TwipsToPixels(kDataWidthTwips), TwipsToPixels(255));
    picReferences->setAutoFillBackground(true);
    picReferences->setCursor(Qt::PointingHandCursor);
    lblReferences = makeControl<QLabel>(picReferences, "lblReferences", QStringLiteral("References"));
    lblReferences->setGeometry(4, 0, 90, picReferences->height());
    imgReferences = makeControl<QLabel>(picReferences, "imgReferences", QStringLiteral("\u25b2"));
    imgReferences->setGeometry(picReferences->width() - 18, 0, 16, picReferences->height());
    // A click may land on the bar or on either label, so all three are filtered. eventFilter
    // consumes the press, which keeps it from travelling on to the parent and toggling twice.
    for (QWidget* w : {static_cast<QWidget*>(picReferences), static_cast<QWidget*>(lblReferences),
                       static_cast<QWidget*>(imgReferences)})
        w->installEventFilter(this);
}

// Updates the look and the legend but not the graph; the caller redraws.
void frmViewSignal::LoadGraphPreferences() {
    style_ = charting::ReadSignalGraphLook(context_);
    for (size_t i = 0; i < legendLines_.size(); ++i) {
        QPalette p = legendLines_[i]->palette();
        p.setColor(QPalette::Window, style_.curves[i].colour);
        legendLines_[i]->setPalette(p);
    }
    linApplFilt->setVisible(style_.showFiltered);
    lblAppFilt->setVisible(style_.showFiltered);
}

// The base class filters its inner widget too, so a Resize is passed on after the layout instead
// of being swallowed.
bool frmViewSignal::eventFilter(QObject* watched, QEvent* e) {
    if (watched == content_ && e->type() == QEvent::Resize) layoutControls();
    if (watched != content_ && e->type() == QEvent::MouseButtonPress) {
        toggleReferences();
        return true;
    }
    return QMdiSubWindow::eventFilter(watched, e);
}

// cmdClose is the window's cancel button: Esc presses it, but only while the
// user could press it (a session's window hides and disables it).
void frmViewSignal::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && cmdClose->isVisible() && cmdClose->isEnabled()) {
        cmdClose->click();
        return;
    }
    QMdiSubWindow::keyPressEvent(e);
}

// The graph is sized first because the controls on it are placed from its width and height. The
// redraw comes last, when the size and margins it reads are settled.
void frmViewSignal::layoutControls() {
    const int w = content_->width(), h = content_->height();
    // With the Close button hidden no strip is reserved and the graph takes the full height.
    const int closeStrip = cmdClose->isVisibleTo(this) ? TwipsToPixels(kCloseStripTwips) : 0;
    picGraph->setGeometry(0, 0, w > 0 ? w : picGraph->width(), std::max(0, h - closeStrip));
    const int panelWidth = picData->width();
    margins_.right = picReferences->isVisibleTo(this) ? panelWidth + 21 : 20;
    const int gh = picGraph->height(), gw = picGraph->width();
    cmdDrawProperties->move(0, gh - cmdDrawProperties->height());
    // The label has to take the size of its text first, as the next step centres it vertically by
    // its height.
    lblPatientData->adjustSize();
    lblPatientData->move(cmdDrawProperties->width() + 4,
                         cmdDrawProperties->y() + (cmdDrawProperties->height() - lblPatientData->height()) / 2);
    cmdNotes->move(0, cmdDrawProperties->y() - cmdNotes->height());
    const int closeLeft = w - TwipsToPixels(30) - cmdClose->width();
    const int closeTop = h - TwipsToPixels(30) - cmdClose->height();
    cmdClose->move(closeLeft, closeTop);
    // The buttons are 375 twips wide and step by 480, which leaves 105 twips between them.
    cmdPrev->move(closeLeft - TwipsToPixels(960), closeTop);
    cmdNext->move(closeLeft - TwipsToPixels(480), closeTop);
    // The panel stands 19 pixels off the right edge, and the margin for an open panel is its width
    // plus 21, so the plot ends 2 pixels before it. With a graph 449 wide and a panel 132 wide,
    // the panel starts at 298 and the plot ends at 296.
    picData->move(gw - panelWidth - 19, 40);
    // The bar lies over the top of the panel and is raised, or the panel could cover it and catch
    // its clicks.
    picReferences->move(picData->pos());
    picReferences->raise();
    redraw();
}

// Folding shrinks the panel to one pixel instead of hiding it, so it still counts as visible in
// minimumSizeHint. The bar is a separate child of the graph and stays clickable to unfold it
// again. The right margin changes along with it, so the redraw gives the freed width to the plot.
void frmViewSignal::toggleReferences() {
    if (referencesExpanded_) {
        picData->resize(picData->width(), 1);
        imgReferences->setText(QStringLiteral("\u25bc"));
        margins_.right = 20;
    } else {
        picData->resize(picData->width(), kExpandedDataPixels);
        imgReferences->setText(QStringLiteral("\u25b2"));
        margins_.right = picData->width() + 21;
    }
    referencesExpanded_ = !referencesExpanded_;
    redraw();
}

void frmViewSignal::redraw() {
    const int w = picGraph->width(), h = picGraph->height();
    if (w <= 0 || h <= 0) return;
    // The image is replaced only when the size changes. A new QImage holds undefined pixels, hence
    // the fill; at an unchanged size the view draws over the previous picture.
    if (picGraph->picture.size() != QSize(w, h)) {
        QImage fresh(w, h, QImage::Format_RGB32);
        fresh.fill(style_.frame.chartColour);
        picGraph->picture = fresh;
    }
    // Made after the image has its final size, since the canvas works on the image it is pointed
    // at here.
    charting::Canvas canvas(&picGraph->picture);
    switch (graphMode_) {
    case 0:
        signalviews::DrawSignalCurves(canvas, w, h, *reading_, style_, margins_, axes_);
        break;
    // The deviation view has no data panel, so the margin is narrowed before drawing. The table,
    // order and marker positions handed over here are the members that picGraph_MouseMove reads
    // later, so its readout matches the last drawing in this mode.
    case 1:
        picReferences->hide();
        picData->hide();
        cmdDrawProperties->hide();
        margins_.right = 20;
        signalviews::DrawDeviationView(canvas, w, h, *reading_, style_, margins_, parameterTable_, parameterOrder_,
                                       markerPositions_);
        break;
    case 2:
        picReferences->hide();
        picData->hide();
        cmdDrawProperties->hide();
        signalviews::DrawKCView(canvas, w, h, *reading_, style_, margins_);
        break;
    // Another mode draws no view; the kept picture, or a freshly filled one after a size change,
    // is shown.
    default:
        break;
    }
    picGraph->update();
}

// Hides the readout and resets the cursor on each move, then shows them again if a marker is near,
// so leaving a marker needs no handling of its own.
void frmViewSignal::picGraph_MouseMove(QPoint at) {
    if (graphMode_ != 1) return;
    lblPointRef->hide();
    picGraph->setCursor(Qt::CrossCursor);
    for (int p = 0; p < charting::kWaveformParameterCount; ++p) {
        const charting::MarkerPosition& m = markerPositions_[static_cast<size_t>(p)];
        // A marker counts as hit closer than 4 pixels: from (100, 50) the mouse at (102, 53) is
        // about 3.6 away and hits, at (103, 53) about 4.2 and misses. Where markers overlap, the
        // first in drawing order wins.
        if (std::hypot(double(m.X - at.x()), double(m.Y - at.y())) >= 4) continue;
        picGraph->setCursor(Qt::PointingHandCursor);
        // p is a position in the drawing order; the table is addressed by the row that
        // parameterOrder_ gives for it.
        const int row = parameterOrder_[static_cast<size_t>(p)];
        lblPointRef->setText(signalviews::PointReadout(parameterTable_[static_cast<size_t>(row)], row));
        lblPointRef->adjustSize();
        const int width = lblPointRef->width();
        // Goes to the right of the mouse if it fits, otherwise to the left. With a graph 449 wide,
        // a label 150 wide and the mouse at 300, 466 is too far, so the label starts at 300 - 150
        // - 16 = 134.
        const int left = picGraph->width() > width + at.x() + 16 ? at.x() + 16 : at.x() - width - 16;
        lblPointRef->move(left, at.y());
        lblPointRef->show();
        lblPointRef->raise();
        return;
    }
}

void frmViewSignal::cmdDrawProperties_Click() {
    charting::frmPointsProp dlg(context_, prompts_, forms_, this);
    dlg.setScale({axes_.MinX, axes_.MaxX, axes_.StepX, axes_.MinY, axes_.MaxY, axes_.StepY});
    app::RunToAnswer(dlg);
    // A non-empty tag means the dialog was not confirmed, so the look, axes and mode stay as they
    // were.
    if (!dlg.tag().isEmpty()) return;
    // The look is read again from the settings, while the scale is taken from the dialog and
    // narrowed to float. Both must be in place before the redraw.
    LoadGraphPreferences();
    const charting::UserScale s = dlg.scale();
    axes_ = {float(s.minX), float(s.maxX), float(s.stepX), float(s.minY), float(s.maxY), float(s.stepY)};
    graphMode_ = 0;
    redraw();
}

// The current mode travels with the signal, so the receiver can show the neighbouring measure in
// the same view.
void frmViewSignal::cmdPrevNext_Click(bool next) {
    if (next) emit ShowNextSignal(graphMode_);
    else emit ShowPrevSignal(graphMode_);
    // Looks the action up by its object name in the top-level window; without a match nothing
    // happens, so renaming the action would silently end this.
    if (QWidget* main = window())
        if (auto* print = main->findChild<QAction*>(QStringLiteral("print"))) print->setEnabled(false);
}

QString frmViewSignal::Eye() const { return reading_->Eye; }
void frmViewSignal::setEye(const QString& eye) {
    reading_->Eye = eye;
    updateCaption();
}
int frmViewSignal::MeasureNumber() const { return reading_->MeasureNumber; }
void frmViewSignal::setMeasureNumber(int number) {
    reading_->MeasureNumber = number;
    updateCaption();
}
void frmViewSignal::updateCaption() {
    // The number fills %1 before the eye text goes in, so a percent sign in that text is not taken
    // for a placeholder. Number 3 and eye "R" give "Measure #3 - Eye: R".
    setWindowTitle(QStringLiteral("Measure #%1 - Eye: %2").arg(reading_->MeasureNumber).arg(reading_->Eye));
}
// Locks the notes and drawing buttons; Close and the previous and next buttons keep their state.
void frmViewSignal::setReadOnly(bool on) {
    readOnly_ = on;
    cmdNotes->setEnabled(!on);
    cmdDrawProperties->setEnabled(!on);
}
QString frmViewSignal::PressureStr() const { return reading_->PressureStr(); }
QString frmViewSignal::ApplanationStr() const { return reading_->ApplanationStr(); }

// Copies the values into the labels, so call it again after the reading changes. Thickness is
// shown without decimals, the others with one.
void frmViewSignal::showResults() {
    lblIOPCC->setText(charting::FormatFixed(reading_->IOPCC, 1));
    lblIOPG->setText(charting::FormatFixed(reading_->IOPg, 1));
    lblCRF->setText(charting::FormatFixed(reading_->CRF, 1));
    lblCH->setText(charting::FormatFixed(reading_->CH, 1));
    lblCCT->setText(charting::FormatFixed(reading_->CCTAvg, 0));
    lblQI->setText(charting::FormatFixed(reading_->WS, 1));
}

// Empties the labels only; the reading keeps its values, and showResults would bring them back.
void frmViewSignal::clearResults() {
    for (QLabel* value : {lblIOPCC, lblIOPG, lblCRF, lblCH, lblCCT, lblQI}) value->clear();
}

// Stores the value as well as showing it, or the next showResults would put the older average
// back.
void frmViewSignal::setCCTAvg(float value) {
    reading_->CCTAvg = value;
    lblCCT->setText(charting::FormatFixed(value, 0));
}

void frmViewSignal::unload() {
    SysMenu::closeByOwner(this);
}
