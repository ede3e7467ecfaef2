/*
 * Lets the user pick one quantity for each axis and keeps OK disabled until the pair can be added.
 * The constructor builds two groups of radio buttons from one quantity table, so a button's index
 * also finds its tag. Each click, like load(), ends in checkPair(), which compares the chosen tags
 * with the stored plot options. The opener then reads the result through chosenX() and chosenY().
 */
#include "charting/windows/frmPlot.h"

#include "core/AppContext.h"
#include "core/FormRegistry.h"
#include "core/PlotOptions.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using app::makeControl;
using app::place;

namespace charting {

namespace {

struct Quantity {
    const char* caption;
    const char* tag;  // as the plot options store it
};
// The order is shared: entry i captions button i on both axes and gives its tag, so there must be
// at least as many entries as AxisButtons has places, and CCTIndex must follow if CCT moves.
constexpr Quantity quantities[] = {
    {"IOPcc", "IOPCC"}, {"IOPg", "IOPG"}, {"CRF", "CRF"}, {"CH", "CH"}, {"CCT", "CCT"}};
constexpr int CCTIndex = 4;

}  // namespace

frmPlot::frmPlot(const app::AppContext& ctx, app::FormRegistry& forms, QWidget* parent)
    : TagDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx) {
    closeMeansCancel();
    setObjectName("frmPlot");
    setWindowTitle(QStringLiteral("Add Plot"));
    setModal(true);
    app::setFixedSizeTwips(this, 4200, 3300);

    opAxisX = buildAxis(QStringLiteral("X"), QStringLiteral("opAxisX"), 120);
    opAxisY = buildAxis(QStringLiteral("Y"), QStringLiteral("opAxisY"), 2220);

    lblNotes = makeControl<QLabel>(this, "lblNotes",
                                   QStringLiteral("This combination is already being used."));
    place(lblNotes, 120, 2310, 3960, 255);
    QPalette notePalette = lblNotes->palette();
    notePalette.setColor(QPalette::WindowText, notePalette.color(QPalette::Highlight));
    lblNotes->setPalette(notePalette);
    lblNotes->setVisible(false);

    cmdOK = app::makeButton(this, "cmdOK", QStringLiteral("OK"), {1245, 2715, 1335, 420}, this,
                            &frmPlot::accept);
    cmdOK->setEnabled(false);
    cmdOK->setAutoDefault(false);
    cmdCancel = app::makeButton(this, "cmdCancel", QStringLiteral("Cancel"),
                                {2745, 2715, 1335, 420}, this, &frmPlot::reject);
    cmdCancel->setAutoDefault(false);
    app::ApplyLocaleFont(this);
    forms.add(this);
}

frmPlot::AxisButtons frmPlot::buildAxis(const QString& caption, const QString& name, int left) {
    // Radio buttons exclude each other within one parent, so a frame per axis keeps the choice on
    // X independent of the one on Y.
    auto* frame = new QGroupBox(caption, this);
    place(frame, left, 120, 1860, 2070);
    AxisButtons buttons{};
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        auto* button = makeControl<QRadioButton>(frame, QStringLiteral("%1(%2)").arg(name).arg(i),
                                                 QString::fromLatin1(quantities[i].caption));
        // Rows are 330 units apart: the fifth, i = 4, starts at 345 + 1320 = 1665 and ends at
        // 1950, inside the frame's 2070.
        place(button, 240, 345 + 330 * i, 1500, 285);
        // clicked comes from the user's action, not from setChecked(), so load() has to run the
        // check itself.
        connect(button, &QRadioButton::clicked, this, &frmPlot::checkPair);
        buttons[static_cast<size_t>(i)] = button;
    }
    return buttons;
}

void frmPlot::load() {
    const bool cctShown = !ctx_.bNoPachymeter;
    opAxisX[CCTIndex]->setVisible(cctShown);
    opAxisY[CCTIndex]->setVisible(cctShown);
    checkPair();
}

int frmPlot::chosenIndex(const AxisButtons& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

QString frmPlot::chosenX() const {
    const int i = chosenIndex(opAxisX);
    return i < 0 ? QString() : QString::fromLatin1(quantities[i].tag);
}

QString frmPlot::chosenY() const {
    const int i = chosenIndex(opAxisY);
    return i < 0 ? QString() : QString::fromLatin1(quantities[i].tag);
}

void frmPlot::checkPair() {
    // OK needs a choice on each axis: the opener takes the chosen buttons, and
    // an axis without one would give it no quantity.
    const int x = chosenIndex(opAxisX);
    const int y = chosenIndex(opAxisY);
    if (x < 0 || y < 0 || x == y) {
        cmdOK->setEnabled(false);
        return;
    }
    const QString xTag = QString::fromLatin1(quantities[x].tag);
    const QString yTag = QString::fromLatin1(quantities[y].tag);
    bool inUse = false;
    for (const app::PlotOption& plot : app::ReadPlotOptions(ctx_)) {
        // The axes are compared in order: a stored IOPG against CRF does not block CRF against
        // IOPG.
        if (plot.x == xTag && plot.y == yTag) {  // stored quantities match exactly, case included
            inUse = true;
            break;
        }
    }
    cmdOK->setEnabled(!inUse);
    lblNotes->setVisible(inUse);
}

}  // namespace charting
