/*
 * Builds a page with three fields that take only digits (INN, serial number, register number), a
 * read-only RNM field and two buttons. One button fills the RNM field from GenerateRNM, passing
 * the number, INN and serial in that order. The other runs the driver's ReadSerialNumber command
 * and lists edtSerial to be shown with its result.
 */
#include "testbench/pages/fn/RNM.h"

#include "common/RegistrationNumber.h"
#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QLineEdit>

KASSIO_PAGE_FACTORY(TfmRNM)

TfmRNM::TfmRNM(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("РНМ"));
    TPageForm form(this);
    // The parts of an RNM are numbers: only digits get in, typed or pasted.
    form.Fields();
    edtINN = form.Edit("edtINN", KassioTest::tr("ИНН (макс. 12 симв.):")).Digits(12);
    edtSerial = form.Edit("edtSerial", KassioTest::tr("Зав. Номер ККТ (макс 20 симв.):")).Digits(20);
    BindText(edtSerial, &TKassio::SerialNumber);
    edtNumber = form.Edit("edtNumber", KassioTest::tr("Номер ККТ (макс. 10 симв.):")).Digits(10);
    edtRNM = form.Edit("edtRNM", KassioTest::tr("РНМ:")).ReadOnly();
    form.Buttons();
    form.Button("btnOpenDrawer", KassioTest::tr("Сгенерировать РНМ")).Call([this] {
        // The RNM is computed only when this button is pressed, so editing the three fields
        // afterwards leaves the shown RNM stale.
        edtRNM->setText(GenerateRNM(edtNumber->text(), edtINN->text(), edtSerial->text()));
    });
    form.Button("btnGetSerial", KassioTest::tr("Запросить зав. номер"))
        .Command(TCommand(&TKassio::ReadSerialNumber).Shows({edtSerial}));
}
