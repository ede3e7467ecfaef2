// The export run behind the wizard's Export button: the file written whole to
// a private temporary file, the destination's drive checked, the copy put in
// place; a success ends the wizard, a stop leaves it open with Cancel and
// Export enabled.
#include "export/windows/frmExport.h"

#include "core/AppContext.h"
#include "core/Paths.h"
#include "core/Prompts.h"
#include "export/ExportSettings.h"
#include "widgets/StatusDisplay.h"
#include "widgets/WaitCursor.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTreeWidget>

namespace exporting {

namespace {

// Remembers which of the buttons were enabled, disables them and gives each
// its state back when it goes.
class DisabledWhileWorking {
public:
    explicit DisabledWhileWorking(std::vector<QWidget*> controls) : controls_(std::move(controls)) {
        for (QWidget* c : controls_) {
            enabled_.push_back(c->isEnabled());
            c->setEnabled(false);
        }
    }
    ~DisabledWhileWorking() {
        for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->setEnabled(enabled_[i]);
    }
    DisabledWhileWorking(const DisabledWhileWorking&) = delete;
    DisabledWhileWorking& operator=(const DisabledWhileWorking&) = delete;

private:
    std::vector<QWidget*> controls_;
    std::vector<bool> enabled_;
};

QString progressText(int rows) { return QStringLiteral("Exporting measures: %1 written").arg(rows); }

}  // namespace

void frmExport::runExport() {
    ShowStep(2);
    const ExportRequest request = exportRequest();
    if (!writeExportFile(request)) return;
    app::MakeDocumentsFolderFor(destinationPath(), services_.documentsFolder);
    const DestinationCheck check =
        CheckDestinationDrive(app::GetFolderPart(destinationPath()), exportSize_, services_.drives);
    if (check != DestinationCheck::Go) {
        temp_.reset();  // a new run writes the file anew
        if (check == DestinationCheck::NoSpace) canExport_ = false;
        stopRun(DestinationMessage(check));
        return;
    }
    if (copyExportFile(request)) finishExport();
}

ExportRequest frmExport::exportRequest() const {
    ExportRequest request;
    request.choice = {checkedKeys(lvwPatientsFields), checkedKeys(lvwMeasuresFields), opMeasures[0]->isChecked()};
    for (int i = 0; i < lvwPatients->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvwPatients->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) request.tickedPatients.push_back(item->data(0, Qt::UserRole).toInt());
    }
    request.measuringPanelOpen = services_.contextWindow == 1;
    if (services_.liveReadings) request.live = services_.liveReadings();
    request.databasePath = services_.databasePath;
    request.backupFolder = services_.backupFolder;
    request.tempFolder = services_.tempFolder;
    return request;
}

// Writes the file under the hourglass, with the count of lines written in the
// busy window while a long export runs. A file that cannot be written or read
// stops the run: nothing stale is ever copied.
bool frmExport::writeExportFile(const ExportRequest& request) {
    ExportProgress progress;
    progress.report = [this](int rows) { services_.status.ShowProgressMessage(progressText(rows)); };
    TemporaryExport temp;
    {
        const DisabledWhileWorking buttons({cmdNav.begin(), cmdNav.end()});
        const app::WaitCursor wait;
        temp = WriteTemporaryExport(services_.db, request, CurrentCellFormat(), &progress);
        if (progress.rows >= progress.step) services_.status.HideProgressMessage();
    }
    temp_.reset();
    if (temp.result.outcome != ExportOutcome::Exported) {
        stopRun(OutcomeMessage(temp.result));
        return false;
    }
    exportSize_ = temp.result.size;
    temp_ = std::make_unique<TemporaryExport>(std::move(temp));
    return true;
}

bool frmExport::copyExportFile(const ExportRequest& request) {
    if (destFileName_.isEmpty()) destFileName_ = StampedExportName(services_.now());
    ExportOutcome outcome;
    {
        const DisabledWhileWorking controls({cmdBrowse, txtExportFileName, cmdNav[0], cmdNav[1], cmdNav[2], cmdNav[3]});
        outcome = CopyExportFile(temp_->path(), destinationPath(), request.databasePath, request.backupFolder);
    }
    cmdBrowse->setEnabled(true);
    txtExportFileName->setEnabled(true);
    temp_.reset();  // the private file is not kept once copied
    if (outcome == ExportOutcome::Exported) return true;
    canExport_ = false;
    canGoNext_ = false;
    ExportResult result;
    result.outcome = outcome;
    stopRun(OutcomeMessage(result));
    return false;
}

void frmExport::stopRun(const ExportMessage& message) {
    services_.prompts.message(message.text, app::MsgButtons::OK, message.icon);
    cmdNav[1]->setEnabled(true);
    cmdNav[4]->setEnabled(true);
}

// The choices of a successful export are kept for the next one; the wizard
// ends and the floating message stays a moment.
void frmExport::finishExport() {
    canExport_ = true;
    canGoNext_ = false;
    WriteExportSettings(app::JoinPath(services_.context.UserDataFolder, QStringLiteral("Preferences.ini")),
                        txtExportFileName->text(), checkedKeys(lvwPatientsFields), checkedKeys(lvwMeasuresFields),
                        opMeasures[0]->isChecked());
    accept();
    if (services_.exportingMessageMs <= 0) return;
    services_.status.ShowStatusMessage(ExportingText);
    QThread::msleep(static_cast<unsigned long>(services_.exportingMessageMs));
    services_.status.HideStatusMessage();
}

// A name typed without a folder goes to the documents folder.
QString frmExport::destinationPath() const {
    return app::JoinPath(destFolder_.isEmpty() ? services_.documentsFolder : destFolder_, destFileName_);
}

}  // namespace exporting
