#include "widgets/frmDelete.h"

#include "core/Prompts.h"
#include "widgets/LocaleFont.h"
#include "widgets/WindowLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

using app::makeControl;
using app::place;

frmDelete::frmDelete(QWidget* parent)
    : TagDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmDelete");
    setWindowTitle(app::ApplicationTitle);
    app::setFixedSizeTwips(this, 5535, 2820);
    auto* imgMsg = makeControl<QLabel>(this, "imgMsg");
    place(imgMsg, 120, 120, 480, 480);
    imgMsg->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(imgMsg->size()));
    auto* lblTitle = makeControl<QLabel>(this, "lblTitle", QStringLiteral("Confirm races deletion."));
    place(lblTitle, 720, 240, 4000, 255);
    opcDelCatOnly = makeControl<QRadioButton>(this, "opcDelCatOnly", QStringLiteral("Delete category only"));
    place(opcDelCatOnly, 960, 840, 3615, 390);
    opcDelCatOnly->setChecked(true);
    opcDelCatCont = makeControl<QRadioButton>(this, "opcDelCatCont", QStringLiteral("Delete category and contents"));
    place(opcDelCatCont, 960, 1470, 3615, 390);
    cmdOK = makeControl<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    place(cmdOK, 1695, 2100, 1800, 600);
    cmdOK->setDefault(true);
    cmdCancel = makeControl<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"));
    place(cmdCancel, 3615, 2100, 1800, 600);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmDelete::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDelete::reject);
    app::ApplyLocaleFont(this);
}

bool frmDelete::categoryOnly() const { return opcDelCatOnly->isChecked(); }
