/*
 * Builds the PDF417 page: a form of symbol parameters, a button that loads a file into FData, and
 * buttons that print and cut. The print button copies every control into the driver, sends FData
 * as hex in BlockDataHex and calls LoadAndPrint2DBarcode. It then cuts when the box is checked.
 */
#include "testbench/pages/graphics/PDF417.h"

#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/pages/graphics/BarcodeSteps.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmPDF417)

TfmPDF417::TfmPDF417(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("PDF417"));
    TPageForm form(this);
    form.Fields();
    form.Note(KassioTest::tr("Печать штрих-кода PDF417 на принтере VKP80"));
    // Item 0 means automatic and items 1..30 are the counts themselves, so the combo index goes
    // out unchanged as BarcodeParameter1.
    QStringList columns{KassioTest::tr("0, autoselect")};
    for (int n = 1; n <= 30; ++n)
        columns << QString::number(n);
    cbColumnCount = form.Combo("cbColumnCount", KassioTest::tr("Количество колонок, 0..30:"), columns);
    seRowCount = form.Spin("seRowCount", KassioTest::tr("Количество рядов, 0, 3..90:"), 0, 255, 0);
    QStringList sizes;
    // Items run 2..8, so the index is offset by 2 when sent; the default index 1 sends 3.
    for (int n = 2; n <= 8; ++n)
        sizes << QString::number(n);
    cbModuleWidth = form.Combo("cbModuleWidth", KassioTest::tr("Ширина модуля, 2..8:"), sizes, 1);
    cbSymbolHeight = form.Combo("cbSymbolHeight", KassioTest::tr("Высота символа, 2..8:"), sizes, 1);
    seErrorCorrectionLevel = form.Spin("seErrorCorrectionLevel", KassioTest::tr("Уровень коррекции ошибок:"), 0, 255, 0);
    cbBarcodeAlignment = form.Combo("cbBarcodeAlignment", KassioTest::tr("Выравнивание:"),
                                    {KassioTest::tr("по центру"), KassioTest::tr("влево"), KassioTest::tr("вправо")});
    chbCutPaper = form.Check("chbCutPaper", KassioTest::tr("Выполнять отрезку"), true);

    form.Group(KassioTest::tr("Данные"), true);
    // The lambda reads edtStatus only at click time, so it may be assigned on the next line. A
    // cancelled dialog leaves FData and the status as they were.
    form.RowButton("btnOpenFile", KassioTest::tr("Открыть файл")).Click([this] { BarcodeSteps::OpenDataFile(this, FData, edtStatus); });
    edtStatus = form.Edit("edtStatus", QString(), KassioTest::tr("Файл не открыт")).ReadOnly();

    form.Buttons();
    form.Button("btnPrint", KassioTest::tr("Напечатать"), QStringLiteral("LoadAndPrint2DBarcode")).Call([this] {
        TDriver *driver = Driver();
        driver->BarcodeType = 0;
        // FData stays empty until a file is opened, and it is sent as it stands either way.
        driver->BlockDataHex = StrToHex(FData, true);
        driver->BarcodeParameter1 = cbColumnCount->currentIndex();
        driver->BarcodeParameter2 = seRowCount->value();
        driver->BarcodeParameter3 = cbModuleWidth->currentIndex() + 2;
        driver->BarcodeParameter4 = cbSymbolHeight->currentIndex() + 2;
        driver->BarcodeParameter5 = seErrorCorrectionLevel->value();
        driver->BarcodeAlignment = cbBarcodeAlignment->currentIndex();
        Check(driver->LoadAndPrint2DBarcode());
        if (chbCutPaper->isChecked())
            BarcodeSteps::Cut(driver);
    });
    form.Button("btnCut", KassioTest::tr("Выполнить отрезку"), QStringLiteral("CutCheck")).Call([] {
        BarcodeSteps::Cut(Driver());
    });
}
