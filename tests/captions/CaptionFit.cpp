/*
 * Finds captions that do not fit the control that shows them, by measuring each text and comparing
 * it with the room the control has at its present size. overflowingCaptions walks a window and its
 * descendants and hands each label, button, group box or tab bar to the check for its type. The
 * checks append an Overflow with the control's name, the caption, the pixels needed and the pixels
 * available; describe turns those into readable lines. Sizes are read as they stand, so the window
 * must be laid out first.
 */
#include "tests/captions/CaptionFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComplex>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>

namespace captions {

namespace {

// Falls back on the class name and climbs until an ancestor has a name: an unnamed QLabel in an
// unnamed QWidget in frmOptions gives "QLabel in QWidget in frmOptions".
QString nameOf(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    const QWidget* parent = w->parentWidget();
    return QStringLiteral("%1 in %2")
        .arg(QString::fromLatin1(w->metaObject()->className()),
             parent ? nameOf(parent) : QStringLiteral("?"));
}

// The width of the widest line as the control draws it (mnemonic "&" hidden).
int textWidth(const QFontMetrics& fm, const QString& text, bool mnemonic) {
    return fm.size(mnemonic ? Qt::TextShowMnemonic : 0, text).width();
}

void checkLabel(const QLabel* label, QList<Overflow>& out) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull()) return;
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    if (label->wordWrap()) {
        // A wrapping label is as wide as its control; its lines must fit the height.
        const int needed = label->heightForWidth(label->width());
        // heightForWidth counts the label's margins too, so it is compared with the full height,
        // not with room.
        if (needed > label->height())
            out.push_back({nameOf(label), text, needed, label->height()});
        return;
    }
    int needed = 0;
    // AutoText is resolved by the content, as the label does; measured as plain text, the tags
    // would count as width.
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        // A document has a margin of its own by default, which would be added to the width.
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        // Rounds a fraction up: 80.2 needs 81 pixels, 80.0 stays 80.
        needed = static_cast<int>(doc.idealWidth() + 0.999);
    } else {
        // A label hides the "&" only when it has a buddy; without one the character is drawn and
        // takes room.
        needed = textWidth(label->fontMetrics(), text, label->buddy() != nullptr);
    }
    int indent = label->indent();
    // A negative indent means the label chooses: half an "x" when it has a frame, otherwise none.
    if (indent < 0) indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance('x') / 2 : 0;
    const int available = room.width() - indent;
    if (needed > available) out.push_back({nameOf(label), text, needed, available});
}

void checkButton(const QAbstractButton* button, QList<Overflow>& out) {
    const QString text = button->text();
    if (text.isEmpty()) return;
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = text;
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    // Each kind leaves a different rectangle for its contents, since the indicator takes part of a
    // check box or radio button. Other buttons, such as tool buttons, are not measured.
    if (qobject_cast<const QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(button)) return;
    int available = button->style()->subElementRect(contents, &opt, button).width();
    int needed = textWidth(button->fontMetrics(), text, true);
    // Icon and gap share the room with the text: 50 pixels of text and a 16 pixel icon need 70.
    if (!opt.icon.isNull()) needed += opt.iconSize.width() + 4;
    if (needed > available) out.push_back({nameOf(button), text, needed, available});
}

void checkGroupBox(const QGroupBox* box, QList<Overflow>& out) {
    const QString title = box->title();
    if (title.isEmpty()) return;
    QStyleOptionGroupBox opt;
    // initFrom fills in only the general widget state, so what the style places the title by is
    // set by hand.
    opt.initFrom(box);
    opt.text = title;
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat()) opt.features |= QStyleOptionFrame::Flat;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    // The style places the title by its text; it fits when it ends inside the box.
    const int available = box->width() - label.left();
    const int needed = label.width();
    // right() is the last pixel inside the rectangle: a title at 10, 90 wide, ends at 99 and fits
    // a box of 100, but not one of 99.
    if (label.right() >= box->width()) out.push_back({nameOf(box), title, needed, available});
}

void checkTabBar(const QTabBar* bar, QList<Overflow>& out) {
    if (bar->count() == 0) return;
    const QRect last = bar->tabRect(bar->count() - 1);
    if (last.right() >= bar->width())
        out.push_back({nameOf(bar), bar->tabText(bar->count() - 1), last.right() + 1, bar->width()});
}

}  // namespace

QList<Overflow> overflowingCaptions(const QWidget* window) {
    QList<Overflow> out;
    // findChildren leaves out the window itself, so the list starts with it.
    QList<const QWidget*> widgets{window};
    for (const QWidget* w : window->findChildren<QWidget*>()) widgets.push_back(w);
    for (const QWidget* w : widgets) {
        if (auto* label = qobject_cast<const QLabel*>(w)) checkLabel(label, out);
        else if (auto* button = qobject_cast<const QAbstractButton*>(w)) checkButton(button, out);
        else if (auto* box = qobject_cast<const QGroupBox*>(w)) checkGroupBox(box, out);
        else if (auto* bar = qobject_cast<const QTabBar*>(w)) checkTabBar(bar, out);
    }
    return out;
}

// The numbers are heights for a wrapping label and widths for the rest.
QStringList describe(const QList<Overflow>& overflows) {
    QStringList lines;
    for (const Overflow& o : overflows)
        lines << QStringLiteral("%1 \"%2\": needs %3 px, has %4")
                     .arg(o.control, o.caption)
                     .arg(o.needed)
                     .arg(o.available);
    return lines;
}

}  // namespace captions
