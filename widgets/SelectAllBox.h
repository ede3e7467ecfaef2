#pragma once

#include <QCheckBox>

namespace app {

// A "Select all" box over a checked list: a click on a grey or unchecked box
// checks it, a click on a checked box clears it; grey (some rows checked) is
// only ever set by the window that owns the list.
class SelectAllBox : public QCheckBox {
public:
    explicit SelectAllBox(const QString& text, QWidget* parent = nullptr) : QCheckBox(text, parent) {
        setTristate(true);
    }

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

}  // namespace app
