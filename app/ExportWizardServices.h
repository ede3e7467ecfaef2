#pragma once

#include "export/windows/frmExport.h"

class frmMeasure;

// What the main window hands the export wizard: the program's database,
// settings, prompts and status display, which window it opens beside (the
// measuring panel, whose session's readings it may export, or the review
// window), the drive kinds, the files an export must never replace, and the
// patient pictures.
exporting::ExportWizardServices MainExportServices(widgets::StatusDisplay& status, frmMeasure* measuringPanel);
