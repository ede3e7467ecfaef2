#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;
namespace app { class Prompts; }

namespace options {

// The about box: logo, version and revision, credit and rights lines, the
// maker's web link and a legal warning. OK (Enter, Esc) closes it.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // The web site is opened through urlOpener (the desktop's browser when none).
    using UrlOpener = std::function<bool(const QUrl&)>;
    explicit frmAbout(app::Prompts& prompts, QWidget* parent = nullptr, UrlOpener urlOpener = {});

    static QString WebAddress();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void cmdSysInfo_Click();
    void lblWeb_Click();
    void closeEvent(QCloseEvent* e) override;

    app::Prompts& prompts_;
    UrlOpener urlOpener_;
    QLabel* picLogo = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblWeb = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
};

}  // namespace options
