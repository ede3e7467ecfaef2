#pragma once

#include <QFrame>

#include <cstdint>

namespace app {
class Prompts;
}

namespace charting {

// A small picture whose background is a colour setting. A click opens the colour
// dialog on that colour; a choice replaces it, a cancel leaves it as it was.
class ColourSwatch : public QFrame {
    Q_OBJECT
public:
    // prompts: where the colour is chosen.
    explicit ColourSwatch(app::Prompts& prompts, QWidget* parent = nullptr);

    // 0x00BBGGRR, red in the low byte, as the settings store it.
    std::int32_t colour() const { return colour_; }
    void setColour(std::int32_t colour);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void chooseColour();

    app::Prompts& prompts_;
    std::int32_t colour_ = 0;
};

}  // namespace charting
