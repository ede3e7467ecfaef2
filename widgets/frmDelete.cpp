/*
 * Asks how a race is to be deleted and holds the answer; it deletes nothing itself. The choice
 * lives in two radio buttons, which the caller reads through deleteCategoryOnly() once the dialog
 * has ended with OK.
 */
#include "widgets/frmDelete.h"

#include "core/Prompts.h"
#include "resources/MessagePictures.h"
#include "widgets/LocaleFont.h"
#include "widgets/MessageBoxWindow.h"
#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using app::makeControl;
using app::place;

frmDelete::frmDelete(app::Prompts& prompts, QWidget* parent) : TagDialog(parent), prompts_(prompts) {
    setObjectName("frmDelete");
    setWindowTitle(app::ApplicationTitle);
    // CustomizeWindowHint drops the default title bar buttons, so the title and the close button
    // have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    app::setFixedSizeTwips(this, 5535, 2820);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    picTop = makeControl<QWidget>(this, "picTop");
    place(picTop, 0, 0, 5535, 1980);
    imgMsg = makeControl<QLabel>(picTop, "imgMsg");
    place(imgMsg, 120, 120, 480, 480);
    imgMsg->setPixmap(QPixmap::fromImage(resources::QuestionPicture()));
    lblTitle = makeControl<QLabel>(picTop, "lblTitle", QStringLiteral("Confirm races deletion."));
    app::placeAt(lblTitle, 720, 240);
    opcDelCatOnly = makeControl<QRadioButton>(picTop, "opcDelCatOnly", QStringLiteral("Delete category only"));
    place(opcDelCatOnly, 960, 840, 3615, 390);
    // Radio buttons on the same parent exclude each other. With one checked from the start there
    // is always an answer, and deleteCategoryOnly() returning false can only mean category and
    // contents.
    opcDelCatOnly->setChecked(true);
    opcDelCatCont =
        makeControl<QRadioButton>(picTop, "opcDelCatCont", QStringLiteral("Delete category and contents"));
    place(opcDelCatCont, 960, 1470, 3615, 390);
    app::PaintMessagePanel(picTop);
    cmdOK = app::makeButton(this, "cmdOK", QStringLiteral("OK"), {1695, 2100, 1800, 600}, this,
                            &frmDelete::accept);
    cmdOK->setDefault(true);
    cmdCancel = app::makeButton(this, "cmdCancel", QStringLiteral("Cancel"),
                                {3615, 2100, 1800, 600}, this, &frmDelete::reject);
    // Without this, Cancel would become the default button on getting the focus; now Enter still
    // goes to OK.
    cmdCancel->setAutoDefault(false);
    app::ApplyLocaleFont(this);
}

bool frmDelete::deleteCategoryOnly() const { return opcDelCatOnly->isChecked(); }

// The question sound each time the dialog becomes active.
bool frmDelete::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) prompts_.beep();
    // The sound is only an addition: the event still has to reach the base class for its normal
    // handling.
    return TagDialog::event(e);
}
