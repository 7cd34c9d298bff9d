#pragma once
// The wizard's boxes, on the shared seam (common/MessageBox.h): tests answer
// them through SetMessageResponder instead of a modal loop.

#include "common/MessageBox.h"

// Title of the wizard's boxes unless a box names its own.
QString WizardTitle();
// The title of the questions that warn before going on.
inline QString WarningTitle() { return QStringLiteral("Внимание!"); }

QMessageBox::StandardButton WizardMessage(QWidget *parent, TMessageKind kind, const QString &text,
                                          QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                          QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                          const QString &title = WizardTitle());

void ShowWizardError(QWidget *parent, const QString &text);
