/*
 * Builds the "Программирование" page as three groups, each an input with one button. Each button's
 * handler copies its inputs into driver properties and then calls one driver method, which works
 * from those properties, so the assignments must come before the call.
 */
#include "testbench/pages/service/WriteSerial.h"

#include "driver/Driver.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QLineEdit>

KASSIO_PAGE_FACTORY(TfmWriteSerial)

TfmWriteSerial::TfmWriteSerial(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Программирование"));
    TPageForm form(this);
    form.Group(KassioTest::tr("Заводской номер"));
    // The number is kept as text and handed to the driver unchanged; no numeric conversion is
    // done.
    edtSerialNumber = form.Edit("edtSerialNumber", KassioTest::tr("Зав. номер:"), QStringLiteral("0"))
                          .MaxLength(16)
                          .Hint(QStringLiteral("SerialNumber"));
    form.RowButton("btnSetSerialNumber", KassioTest::tr("Записать"), QStringLiteral("SetSerialNumber")).Call([this] {
        Driver()->SerialNumber = edtSerialNumber->text();
        Driver()->SetSerialNumber();
    });

    form.Group(KassioTest::tr("Десятичная точка"), true);
    // The combo's item order decides the flag sent to the driver: item 0 ("0") stands for false
    // and item 1 ("2") for true.
    cbPointPosition = form.Combo("cbPointPosition", KassioTest::tr("Количество знаков:"), {QStringLiteral("0"), QStringLiteral("2")});
    cbPointPosition->setToolTip(QStringLiteral("PointPosition"));
    form.RowButton("btnSetPointPosition", KassioTest::tr("Установить положение точки"), QStringLiteral("SetPointPosition"))
        .Call([this] {
            // Any index above 0 gives true. With the two items shown, selecting "2" (index 1) sets
            // PointPosition to true.
            Driver()->PointPosition = cbPointPosition->currentIndex() > 0;
            Driver()->SetPointPosition();
        });

    form.Group(KassioTest::tr("Пароль ЦТО"), true);
    edtSCPassword = form.Edit("edtSCPassword", KassioTest::tr("Пароль ЦТО:"), QStringLiteral("0"))
                        .MaxLength(100)
                        .Hint(QStringLiteral("SCPassword"));
    edtNewSCPassword = form.Edit("edtNewSCPassword", KassioTest::tr("Новый пароль ЦТО:"), QStringLiteral("0"))
                           .MaxLength(100)
                           .Hint(QStringLiteral("NewSCPassword"));
    form.Note(KassioTest::tr("Установка нового пароля ЦТО длиной до 8 символов"));
    form.RowButton("btnSetSCPassword", KassioTest::tr("Установить пароль ЦТО"), QStringLiteral("SetSCPassword"))
        .Call([this] {
            // Both texts are converted before any property is set.
            const int password = StrToInt(edtSCPassword->text());
            const int newPassword = StrToInt(edtNewSCPassword->text());
            // Both passwords are set together just before SetSCPassword, so the call sees the old
            // and new values from this one click.
            Driver()->SCPassword = password;
            Driver()->NewSCPassword = newPassword;
            Driver()->SetSCPassword();
        });
}
