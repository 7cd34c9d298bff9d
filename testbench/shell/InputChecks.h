#pragma once
// Input checks shared by the pages. Each raises EKassioError with a message
// for the user's error box.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Refuses a text longer than 1024 characters:
// Некорректное значение в поле "<field>".
void CheckIntStr(const QString &text, const QString &field);

// The integer written in text, or the conversion error.
int StrToInt(const QString &text);

// Amount text to Currency (the amount times 10 000). ',' counts as '.',
// blanks are ignored, the value is rounded to 0.01; a value that is not a
// finite number or whose magnitude is above 10995116277 is refused.
qint64 GetSumm(const QString &text, const QString &field);

// The bytes of a hexadecimal text as HexToStr reads it (pairs of digits, or
// a single digit ended by a blank), but all of it: a group of other
// characters or of an odd number of digits is refused, naming it:
// В поле "<field>" не шестнадцатеричное значение: "<group>".
QByteArray HexTextToBytes(const QString &text, const QString &field);
