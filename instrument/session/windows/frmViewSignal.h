#pragma once

#include "instrument/session/windows/SignalViews.h"

#include <QByteArrayView>
#include <QImage>
#include <QMdiSubWindow>
#include <array>
#include <memory>
#include <span>

class QLabel;
class QPushButton;
namespace app { class FormRegistry; class Prompts; struct AppContext; }
namespace db { class Database; }
namespace session { struct Reading; }

// The graph of a signal window: shows the picture the window drew last, and
// reports the mouse so that the deviation view can read markers out.
class SignalPicture : public QWidget {
    Q_OBJECT
public:
    explicit SignalPicture(QWidget* parent);
    QImage picture;
signals:
    void mouseMoved(QPoint at);
protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

// One measure in a child window of the main window's window area: a reading
// of a running session (its curves with the WS gauge; only the panel closes it),
// or a stored measure that the review window shows in one of three views.
class frmViewSignal : public QMdiSubWindow {
    Q_OBJECT
public:
    // forms: where the property dialog the window opens registers itself.
    frmViewSignal(db::Database& db, app::Prompts& prompts, const app::AppContext& context, app::FormRegistry& forms,
                  QWidget* parent = nullptr);
    ~frmViewSignal() override;

    // The measure the window holds; its members carry the names the session
    // panel, the printout and the export read.
    const std::shared_ptr<session::Reading>& reading() const { return reading_; }
    session::Reading& measure() { return *reading_; }

    // The panel's session counter of the reading, or the stored MeasureID.
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    QString Eye() const;
    void setEye(const QString& eye);
    int MeasureNumber() const;
    void setMeasureNumber(int number);
    // A corneal thickness taken after the reading: the average only.
    void setCCTAvg(float value);
    void setSelectWindow(bool on) { selectWindow_ = on; }
    bool selectWindow() const { return selectWindow_; }
    void setReadOnly(bool on);
    int GraphMode() const { return graphMode_; }
    void setGraphMode(int mode) { graphMode_ = mode; }
    QString PressureStr() const;
    QString ApplanationStr() const;

    // Runs the results chain on the samples and shows the results; on success
    // the user can no longer close the window.
    bool ProcessSignal(std::span<const std::int16_t, 400> appl, std::span<const std::int16_t, 400> press);
    // Adds the measure's row; 0 or the engine's error number.
    int SaveMeasure();
    // Loads a stored measure and draws the current view; false after "Reading error.".
    bool ReadAir(int measureId);

    // The size the window is made with, and the least its graph, data panel
    // and Close strip need (what a cascade keeps it at, at the least).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The owner's close, which the user's close rules do not stop.
    void unload();

    // Draws the current view into the kept picture.
    void redraw();
    // Reads the graph settings again (after the drawing properties dialog).
    void LoadGraphPreferences();
    const signalviews::Margins& margins() const { return margins_; }
    signalviews::AxisSettings& axes() { return axes_; }
    bool referencesExpanded() const { return referencesExpanded_; }
    const std::array<charting::MarkerPosition, charting::kWaveformParameterCount>& markerPositions() const {
        return markerPositions_;
    }

signals:
    // The window became the active child: its owner selects its row.
    void Activated(const QString& tag, const QString& eye);
    void ShowPrevSignal(int graphMode);
    void ShowNextSignal(int graphMode);

private:
    void buildControls();
    void buildDataPanel();
    void layoutControls();
    void updateCaption();
    void showResults();
    void clearResults();
    void toggleReferences();
    void picGraph_MouseMove(QPoint at);
    void cmdDrawProperties_Click();
    void cmdPrevNext_Click(bool next);
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool loadStoredCurves(QByteArrayView pressure, QByteArrayView applanation);
    QString headerText(int measureId);

    db::Database& db_;
    app::Prompts& prompts_;
    const app::AppContext& context_;
    app::FormRegistry& forms_;
    std::shared_ptr<session::Reading> reading_;
    QString tag_;
    bool selectWindow_ = false;
    bool readOnly_ = false;
    int graphMode_ = 0;
    bool referencesExpanded_ = true;
    charting::SignalGraphLook style_;
    signalviews::Margins margins_;
    signalviews::AxisSettings axes_;
    charting::WaveformParameterTable parameterTable_{};
    charting::WaveformParameterOrder parameterOrder_{};
    std::array<charting::MarkerPosition, charting::kWaveformParameterCount> markerPositions_{};

    QWidget* content_ = nullptr;
    SignalPicture* picGraph = nullptr;
    QPushButton* cmdNotes = nullptr;
    QWidget* picReferences = nullptr;
    QLabel* lblReferences = nullptr;
    QLabel* imgReferences = nullptr;
    QWidget* picData = nullptr;
    QPushButton* cmdDrawProperties = nullptr;
    QLabel* lblPointRef = nullptr;
    QLabel* lblPatientData = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblIOPCC = nullptr;
    QLabel* lblIOPG = nullptr;
    QLabel* lblCH = nullptr;
    QLabel* lblCRF = nullptr;
    QLabel* lblCCT = nullptr;
    QLabel* lblQI = nullptr;
    QLabel* lblAppFilt = nullptr;
    QWidget* linApplFilt = nullptr;
    std::array<QWidget*, 3> legendLines_{};
};
