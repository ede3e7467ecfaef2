#include "tests/reportswindows/SetupSteps.h"

#include "tests/support/PersonClick.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace reportswindows_tests {

SetupWatch::SetupWatch(QWidget* printDialog, std::function<void(QWidget*)> steps) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, printDialog, steps = std::move(steps)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == printDialog) return;
        timer_.stop();
        shown = modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                              : modal->objectName();
        steps(modal);
        if (modal->isVisible()) modal->close();
    });
    timer_.start();
}

// A list opened by a press takes no release until the pointer has left the
// place of that press (or a double click's time has passed, which a busy
// machine can stretch), so that the press that opened it never chooses. A
// person's pointer travels to the box, and from there to the entry: that
// move, and the entry lighting up under it, is the list being ready for the
// click. (A move to where the pointer already is moves nothing.)
void chooseByClicks(QComboBox* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    QTest::mouseMove(box);
    ASSERT_TRUE(testing_support::clickAsPerson(box));
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible()) << "the list opened";
    const QPoint entry = list->visualRect(list->model()->index(index, 0)).center();
    QTest::mouseMove(list->viewport(), entry);
    ASSERT_EQ(list->currentIndex().row(), index) << "the entry under the pointer lights up";
    ASSERT_TRUE(testing_support::clickAsPerson(list->viewport(), entry));
    ASSERT_FALSE(list->isVisible()) << "the click closed the list";
    ASSERT_EQ(box->currentText(), text);
}

QString offered(QWidget* setup, const char* name) {
    const auto* control = setup->findChild<QWidget*>(QString::fromLatin1(name));
    if (!control) return QStringLiteral("no ") + QString::fromLatin1(name);
    QString text;
    if (const auto* box = qobject_cast<const QComboBox*>(control)) text = box->currentText();
    else if (const auto* number = qobject_cast<const QSpinBox*>(control)) text = number->text();
    return control->isEnabled() ? text : QStringLiteral("greyed ") + text;
}

QStringList entriesOf(QWidget* setup, const char* name) {
    QStringList entries;
    if (const auto* box = setup->findChild<QComboBox*>(QString::fromLatin1(name)))
        for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    return entries;
}

SetupLook lookOf(QWidget* w) {
    SetupLook look;
    look.title = w->windowTitle();
    for (const QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisible()) look.buttons << b->text();
    if (const auto* printers = w->findChild<QComboBox*>("cboPrinter")) {
        for (int i = 0; i < printers->count(); ++i) look.printers << printers->itemText(i);
        look.printer = printers->currentText();
    }
    look.paper = offered(w, "cboPaperSize");
    look.source = offered(w, "cboPaperSource");
    for (const QRadioButton* r : w->findChildren<QRadioButton*>()) {
        look.orientations << r->text();
        if (r->isChecked()) look.orientation = r->text();
    }
    look.copies = offered(w, "txtCopies");
    look.sides = offered(w, "cboSides");
    look.color = offered(w, "cboColor");
    for (const QWidget* input : w->findChildren<QWidget*>()) {
        const bool inner = input->parentWidget() && (input->parentWidget()->inherits("QAbstractSpinBox") ||
                                                     input->parentWidget()->inherits("QComboBox"));
        if (input->isVisible() && !inner &&
            (input->inherits("QLineEdit") || input->inherits("QAbstractSpinBox") || input->inherits("QCheckBox")))
            look.typed << input->objectName();
    }
    return look;
}

}  // namespace reportswindows_tests
