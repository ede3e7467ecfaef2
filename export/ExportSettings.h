#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace exporting {

struct FieldItem;

// What the wizard remembers in "Preferences.ini" [Main] between exports.
struct ExportSettings {
    QString destination;    // the proposed path, its name time-stamped
    QString patientFields;  // keys each followed by ","; empty: every field
    QString measureFields;
    bool bestOnly = true;
    int lastGroup = 0;      // a position in the wizard's group list
};

// Reads the settings. A missing path gives "VTN_K7_EXP.csv" in the documents
// folder (the bare name when there is none); a name holding "VTN_K7_EXP" gets
// the time stamp of `now`.
ExportSettings ReadExportSettings(const QString& preferencesPath, const QString& documentsFolder,
                                  const QDateTime& now);

// Stores what a successful export used.
void WriteExportSettings(const QString& preferencesPath, const QString& destination, const QStringList& patientKeys,
                         const QStringList& measureKeys, bool bestOnly);

// Which items a stored key list checks, in list order: every item for an
// empty text, otherwise the items whose key is one of its pieces.
std::vector<bool> CheckedFields(const QString& stored, const std::vector<FieldItem>& items);

// The stored form of a key list: each key followed by ",".
QString StoredFieldList(const QStringList& keys);

// "ExportBestVals": "False" (any letter case) or "0" choose every measure;
// anything else the best ones.
bool BestOnlyFromText(const QString& text);

}  // namespace exporting
