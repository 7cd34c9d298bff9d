#pragma once
// The test bench's boxes: the shared seam (common/MessageBox.h, answered by
// tests through SetMessageResponder) and the standard error box.

#include "common/MessageBox.h"

// The standard error box: the program title and the error's message.
void ShowErrorMessage(QWidget *parent, const QString &text);

// "Тест драйвера кассовой техники", translated.
QString ApplicationTitle();
