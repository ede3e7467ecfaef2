#pragma once

#include <QFont>
#include <QLine>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

class QLabel;
class QToolButton;

// A panel heading that folds its panel away: a square button, a caption and
// an etched rule to the far edge. Expanded it is as high as its panel (the
// first height it is given); collapsed only as high as its button.
// Folded, the controls it holds take no keys: Tab passes them by until it
// unfolds. Lengths are twips, as the window lays its controls out.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(QWidget* parent = nullptr);

    QString Caption() const;
    void setCaption(const QString& caption);
    QFont Font() const;
    void setFont(const QFont& font);
    bool Expanded() const { return expanded_; }
    void setExpanded(bool expanded);
    bool ExpandReversed() const { return expandReversed_; }
    void setExpandReversed(bool reversed) { expandReversed_ = reversed; }
    int ButtonSize() const { return buttonSize_; }
    void setButtonSize(int twips);
    int ButtonAlign() const { return buttonAlign_; }
    void setButtonAlign(int align);
    // The full height while expanded, else the button's height.
    int CurrentHeight() const;

    // Which of the two button pictures shows (0 or 1).
    int buttonPicture() const { return picture_; }
    // Where the layout put the parts, in twips.
    QRect buttonRect() const { return buttonRect_; }
    QRect captionRect() const { return captionRect_; }
    QLine rule(int index) const { return rules_[index & 1]; }

signals:
    void Expand(bool state);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void cmdExpand_Click();
    void applyExpandedState();
    void layoutParts();
    bool takeFullHeight() const;
    void showHeldControls(bool shown);

    QToolButton* cmdExpand = nullptr;
    QLabel* lblTitle = nullptr;
    bool expanded_ = true;
    bool expandReversed_ = false;
    int buttonSize_ = 300;
    int buttonAlign_ = 0;
    mutable int fullHeight_ = 0;
    mutable bool fullHeightTaken_ = false;
    bool shownOnce_ = false;
    int picture_ = 0;
    QRect buttonRect_, captionRect_;
    QLine rules_[2];
    std::vector<QPointer<QWidget>> folded_;  // the held controls the fold hid
};
