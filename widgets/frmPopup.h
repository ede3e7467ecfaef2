#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QPoint;

// The host of the two context menus that the measuring panel and the review
// window pop up. Each owner keeps its own instance, so a command chosen in one
// owner's menu reaches only that owner. Cancel, Esc or a click outside the menu
// raise nothing.
class frmPopup : public QObject {
    Q_OBJECT
public:
    explicit frmPopup(QObject* parent = nullptr);
    ~frmPopup() override;

    // Left to the owner: the measuring panel notes here which list asked.
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    QMenu* mnuMeasure() const { return mnuMeasure_; }
    QMenu* mnuPlot() const { return mnuPlot_; }
    // An item by its name ("mnuMeasureDelete"); the owner may disable it.
    QAction* item(const QString& name) const;

    // Pops a menu up at the pointer and returns once it has closed; the chosen
    // item's event has been raised by then.
    void ShowPopupMeasure();
    // The same at a point of the screen: a menu asked for from the keyboard
    // opens at the row it acts on, wherever the pointer is.
    void ShowPopupMeasure(const QPoint& at);
    void ShowPopupPlot();

signals:
    void PopupMeasureDelete();
    void PopupMeasureDeleteBSV();
    void PopupMeasureDeleteSess();
    void PopupPlotSignal();
    void PopupPlotDM();
    void PopupPlotKCScore();

private:
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, void (frmPopup::*event)());

    QMenu* mnuMeasure_ = nullptr;
    QMenu* mnuPlot_ = nullptr;
    QString tag_;
};
