#pragma once
// The wizard's file dialogs (OFD templates, X5 files, saved reports), on the
// shared seam (common/FileDialog.h): tests answer them through
// SetFileDialogResponder instead of a modal dialog.

#include "common/FileDialog.h"

#include <QString>

class QWidget;

// The filters of the pages: "*.txt" or "*.xml" files, and all files.
QString WizardFileFilter(const QString &extension);

// The save dialog of a text report ("*.txt", asking before overwriting),
// offering a file name; empty when the user cancelled.
QString WizardSaveFileName(QWidget *parent, const QString &offered = {});

// Writes lines ended by CR LF; raises EWizardError when the file cannot be
// written. The old file is replaced only once the new text is complete.
void WizardSaveLines(const QString &fileName, const QStringList &lines);
