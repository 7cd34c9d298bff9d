#pragma once
// The inputs both receipt database pages share: the drive's serial number
// and the database folder (both may stay empty: the driver then takes the
// connected drive's number and its own folder), the footnote saying so, and
// the texts the pages write.

#include <QString>

class QLineEdit;
class TPageForm;

struct TDBInputs {
    // Adds "ЗН ФН*:" and "Путь к файлам БД*:" to the form's current column.
    void Add(TPageForm &form);
    // Adds the footnote under the inputs.
    static void AddNote(TPageForm &form);
    // Sends both to the driver as typed.
    void Send() const;

    QLineEdit *edtSerialNumber = nullptr;
    QLineEdit *edtDBFilePath = nullptr;
};

// The driver's Date and Time in the system's date and time format.
QString DBDateTimeText();
// An amount with two decimals and the system's decimal separator, no grouping.
QString DBAmountText(qint64 summ);
