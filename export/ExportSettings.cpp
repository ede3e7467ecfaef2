/*
 * Loads and stores the export wizard's choices in the preferences file and converts them between
 * their stored text and the form the wizard uses. Every access goes through a SettingKey, which
 * supplies section, key and default. Field choices are kept as comma-ended key lists:
 * StoredFieldList writes them and CheckedFields turns them back into ticks.
 */
#include "export/ExportSettings.h"

#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/Paths.h"
#include "core/SettingsCatalog.h"
#include "export/ExportFile.h"
#include "export/ExportRun.h"

namespace exporting {

namespace {

QString read(const QString& path, const app::SettingKey& key) {
    return app::ReadIniValue(path, QString::fromLatin1(key.section), QString::fromLatin1(key.key),
                             QString::fromLatin1(key.defaultValue));
}

void write(const QString& path, const app::SettingKey& key, const QString& value) {
    app::WriteIniValue(path, QString::fromLatin1(key.section), QString::fromLatin1(key.key), value);
}

}  // namespace

ExportSettings ReadExportSettings(const QString& preferencesPath, const QString& documentsFolder,
                                  const QDateTime& now) {
    namespace s = app::settings;
    ExportSettings settings;
    const QString stored = read(preferencesPath, s::ExportFileName);
    QString folder = documentsFolder;
    QString name = QStringLiteral("VTN_K7_EXP.csv");
    if (!stored.isEmpty()) {
        folder = app::GetFolderPart(stored);
        name = app::GetFileName(stored);
    }
    // A name stamped by an earlier export still contains VTN_K7_EXP and gets a new stamp, so the
    // proposal does not point at the previous file. A name of the user's own, such as results.csv,
    // stays.
    if (name.contains(QLatin1String("VTN_K7_EXP"))) name = StampedExportName(now);
    settings.destination = app::JoinPath(folder, name);
    settings.patientFields = read(preferencesPath, s::PatientsFields);
    settings.measureFields = read(preferencesPath, s::MeasuresFields);
    settings.bestOnly = BestOnlyFromText(read(preferencesPath, s::ExportBestVals));
    settings.lastGroup = static_cast<int>(app::ParseLeadingNumber(read(preferencesPath, s::LastGroup)));
    return settings;
}

void WriteExportSettings(const QString& preferencesPath, const QString& destination, const QStringList& patientKeys,
                         const QStringList& measureKeys, bool bestOnly) {
    namespace s = app::settings;
    write(preferencesPath, s::ExportFileName, destination);
    write(preferencesPath, s::PatientsFields, StoredFieldList(patientKeys));
    write(preferencesPath, s::MeasuresFields, StoredFieldList(measureKeys));
    write(preferencesPath, s::ExportBestVals, bestOnly ? QStringLiteral("True") : QStringLiteral("False"));
}

std::vector<bool> CheckedFields(const QString& stored, const std::vector<FieldItem>& items) {
    // An empty text starts with every item ticked; any other text starts with none, and the loop
    // adds the ones it names.
    std::vector<bool> checked(items.size(), stored.isEmpty());
    // "name,sex," splits into "name", "sex" and an empty last piece. A key that is no longer among
    // the items matches nothing and is passed over.
    for (const QString& piece : stored.split(QLatin1Char(',')))
        for (size_t i = 0; i < items.size(); ++i)
            if (piece == QLatin1String(items[i].key)) {
                checked[i] = true;
                break;
            }
    return checked;
}

// No keys give an empty text, which CheckedFields reads as every field.
QString StoredFieldList(const QStringList& keys) {
    QString text;
    for (const QString& key : keys) text += key + QLatin1Char(',');
    return text;
}

// An empty text, or one such as "1", means best only; " false " is trimmed first and means every
// measure.
bool BestOnlyFromText(const QString& text) {
    const QString t = text.trimmed();
    return t.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 && t != QLatin1String("0");
}

}  // namespace exporting
