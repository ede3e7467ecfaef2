// The save dialog the program asks file names in, worked by the keys as a
// person works it: the name typed over the one proposed, the filter chosen in
// its list, Enter.
#include "widgets/WindowPrompts.h"

#include "core/FormRegistry.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PersonKeys.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The filters of the program's two save dialogs: the print run's PDF file and
// the export.
const QString PdfFilter = QStringLiteral("PDF file (*.pdf);;All files (*)");
const QString ExportFilter = QStringLiteral("CSV (Comma Delimited Values) (*.csv)");

class SaveFileDialog : public ::testing::Test {
protected:
    // Shows the save dialog with `filter` and a proposed name; once it shows,
    // `work` is done in it as a person does it. The path chosen, or empty.
    QString save(const QString& filter, const std::function<void(QFileDialog&)>& work) {
        bool worked = false;
        testing_support::whenShown<QFileDialog>([&](QFileDialog& dialog) {
            worked = true;
            work(dialog);
            if (dialog.isVisible()) dialog.reject();
        });
        const QString chosen = prompts.saveFile({QStringLiteral("Save As"), filter, folder.path(), "Report.x"});
        EXPECT_TRUE(worked) << "the save dialog never showed";
        return chosen;
    }

    // Types the name over the proposed one, which the dialog shows selected.
    static void typeName(const QString& name) {
        ASSERT_EQ(testing_support::focusedName(), "fileNameEdit");
        testing_support::pressAsPerson(Qt::Key_A, Qt::ControlModifier);
        testing_support::typeAsPerson(name);
    }

    QString file(const QString& name) const { return folder.filePath(name); }

    app::FormRegistry forms;
    app::WindowPrompts prompts{forms};
    QTemporaryDir folder;
};

}  // namespace

// A name without a suffix gets the chosen filter's; a name with one keeps it,
// and a filter of every file adds none.
TEST_F(SaveFileDialog, ANameTypedWithoutASuffixGetsTheChosenFiltersSuffix) {
    const struct { const char* what; QString filter; bool everyFile; QString typed, saved; } cases[] = {
        {"a PDF file", PdfFilter, false, "Smith", "Smith.pdf"},
        {"a PDF file named whole", PdfFilter, false, "Smith.pdf", "Smith.pdf"},
        {"a PDF file named in capitals", PdfFilter, false, "SMITH.PDF", "SMITH.PDF"},
        {"another suffix", PdfFilter, false, "Smith.txt", "Smith.txt"},
        {"every file chosen", PdfFilter, true, "Smith", "Smith"},
        {"the export", ExportFilter, false, "visits 2024", "visits 2024.csv"},
    };
    for (const auto& c : cases) {
        const QString chosen = save(c.filter, [&](QFileDialog&) {
            if (c.everyFile) {
                ASSERT_TRUE(testing_support::tabTo("fileTypeCombo"));
                testing_support::pressAsPerson(Qt::Key_Down);
                ASSERT_TRUE(testing_support::tabTo("fileNameEdit", true));
            }
            typeName(c.typed);
            testing_support::pressAsPerson(Qt::Key_Return);
        });
        EXPECT_EQ(chosen.toStdString(), file(c.saved).toStdString()) << c.what;
    }
}

// The suffix is there before the dialog looks for a file of that name: a
// report of the same name is not replaced unasked.
TEST_F(SaveFileDialog, TheFileOfTheNameWithItsSuffixIsReplacedOnlyWhenTheUserSaysSo) {
    QFile earlier(file("Smith.pdf"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    QString asked;
    const QString chosen = save(PdfFilter, [&](QFileDialog&) {
        testing_support::whenShown<QMessageBox>([&](QMessageBox& question) {
            asked = question.text();
            testing_support::pressAsPerson(Qt::Key_Escape);
        });
        typeName("Smith");
        testing_support::pressAsPerson(Qt::Key_Return);
    });
    EXPECT_TRUE(asked.contains("Smith.pdf")) << asked.toStdString();
    EXPECT_TRUE(chosen.isEmpty()) << "the user did not want it replaced";
}
