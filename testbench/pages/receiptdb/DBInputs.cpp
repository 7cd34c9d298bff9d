/*
 * Holds the two inputs that both receipt database pages put in their form and sends them to the
 * driver before a request. It also formats the driver's date, time and amounts for the pages'
 * outputs.
 */
#include "testbench/pages/receiptdb/DBInputs.h"

#include "driver/Driver.h"
#include "testbench/pages/fn/FnReport.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/Translation.h"

#include <QLabel>
#include <QLocale>

void TDBInputs::Add(TPageForm &form)
{
    edtSerialNumber = form.Edit("edtSerialNumber", KassioTest::tr("ЗН ФН*:")).Hint(QStringLiteral("SerialNumber"));
    edtDBFilePath = form.Edit("edtDBFilePath", KassioTest::tr("Путь к файлам БД*:")).Hint(QStringLiteral("DBFilePath"));
}

void TDBInputs::AddNote(TPageForm &form)
{
    QLabel *note = form.Note(KassioTest::tr("* Поля можно не заполнять: заводской номер ФН будет взят из "
                                            "подключенной ККТ, а путь - из настройки БД чеков драйвера."));
    note->setWordWrap(true);
}

void TDBInputs::Send() const
{
    TDriver *driver = Driver();
    // Empty fields are sent as empty strings.
    driver->DBFilePath = edtDBFilePath->text();
    driver->SerialNumber = edtSerialNumber->text();
}

QString DBDateTimeText()
{
    const TDriver *driver = Driver();
    return DateTimeText(driver->Date, driver->Time);
}

QString DBAmountText(qint64 summ)
{
    // The amount is in ten-thousandths: 1234567 gives 123.46, rounded to two decimals, and then
    // the point becomes the locale's separator, for example a comma.
    QString text = QString::number(double(summ) / 10000.0, 'f', 2);
    return text.replace(u'.', QLocale().decimalPoint());
}
