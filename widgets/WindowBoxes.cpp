/*
 * Keeps a list of open boxes for each owner and closes them on request. The list lives in a child
 * object of the owner, made when the first box is noted and found again by searching the owner's
 * children, so no global table is needed. Its guarded pointers turn null when a box is destroyed.
 */
#include "widgets/WindowBoxes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace app {

namespace {

// The owner's open boxes, kept with the owner: they go with it.
class BoxesOf : public QObject {
public:
    explicit BoxesOf(QObject* owner) : QObject(owner) {}
    QList<QPointer<QWidget>> open;
};

BoxesOf* boxesOf(QObject* owner) {
    for (QObject* child : owner->children())
        if (auto* boxes = dynamic_cast<BoxesOf*>(child)) return boxes;
    return nullptr;
}

}  // namespace

void NoteBoxOf(QObject* owner, QWidget* box) {
    if (!owner || !box) return;
    BoxesOf* boxes = boxesOf(owner);
    if (!boxes) boxes = new BoxesOf(owner);
    boxes->open.removeAll(nullptr);  // boxes answered since
    boxes->open.append(box);
}

void CloseBoxesOf(QObject* owner) {
    BoxesOf* boxes = owner ? boxesOf(owner) : nullptr;
    if (!boxes) return;
    // Takes the list out before closing anything: a closing box can run code that notes another
    // box here or destroys the owner, and the loop must not walk a list that changes.
    const QList<QPointer<QWidget>> open = std::exchange(boxes->open, {});
    for (auto box = open.crbegin(); box != open.crend(); ++box)
        if (*box && (*box)->isVisible()) CloseUnanswered(*box);
}

void CloseUnanswered(QWidget* box) {
    const QPointer<QWidget> window(box);
    window->close();
    // close() can destroy the box, hence the guarded pointer; a box still visible has refused to
    // close.
    if (window && window->isVisible()) window->hide();
}

}  // namespace app
