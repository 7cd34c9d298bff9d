/*
 * A page that prints two-dimensional barcodes. The Types table gives each combo item its driver
 * code and the captions of five generic parameter boxes, and ShowParameterLabels relabels those
 * boxes whenever the type changes. Printing from a file takes two buttons used in order: LoadData
 * sends the file's bytes to the block memory and sets the start block and data length, then the
 * print button sends those values with Print2DBarcode. Printing from a string sets BarCode and
 * calls LoadAndPrint2DBarcode. SendCommon copies the settings both paths share into the driver,
 * and each path cuts the paper after printing if the box is checked.
 */
#include "testbench/pages/graphics/Barcode2D.h"

#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/pages/graphics/BarcodeSteps.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(Tfm2DBarcode)

namespace {

// name is the combo caption, code is the value sent as BarcodeType, and labels are the captions
// for parameters 1 to 5.
struct T2DType {
    const char *name;
    int code;
    std::array<const char *, 5> labels;
};

// The row order must match the combo's item order, because ShowParameterLabels looks up rows by
// combo index.
const T2DType Types[] = {
    {"PDF 417", 0,
     {QT_TRANSLATE_NOOP("KassioTest", "Количество столбцов:"), QT_TRANSLATE_NOOP("KassioTest", "Количество рядов:"),
      QT_TRANSLATE_NOOP("KassioTest", "Ширина:"), QT_TRANSLATE_NOOP("KassioTest", "Высота:"),
      QT_TRANSLATE_NOOP("KassioTest", "Ур. коррекц. ошибок:")}},
    {"DATAMATRIX", 1,
     {QT_TRANSLATE_NOOP("KassioTest", "Схема кодирования:"), QT_TRANSLATE_NOOP("KassioTest", "Поворот:"),
      QT_TRANSLATE_NOOP("KassioTest", "Размер точки:"), QT_TRANSLATE_NOOP("KassioTest", "Размер символа:"),
      QT_TRANSLATE_NOOP("KassioTest", "Не используется")}},
    {"AZTEC", 2,
     {QT_TRANSLATE_NOOP("KassioTest", "Схема кодирования:"), QT_TRANSLATE_NOOP("KassioTest", "Не используется"),
      QT_TRANSLATE_NOOP("KassioTest", "Размер точки:"), QT_TRANSLATE_NOOP("KassioTest", "Размер символа:"),
      QT_TRANSLATE_NOOP("KassioTest", "Ур. коррекц. ошибок:")}},
    {"QR Code", 3,
     {QT_TRANSLATE_NOOP("KassioTest", "Версия, 0=авто:"), QT_TRANSLATE_NOOP("KassioTest", "Маска, 0=авто:"),
      QT_TRANSLATE_NOOP("KassioTest", "Размер точки, 3-8:"), QT_TRANSLATE_NOOP("KassioTest", "Не используется"),
      QT_TRANSLATE_NOOP("KassioTest", "Ур. коррекц. ошибок, 0-3:")}},
    // ЕГАИС takes the parameters of a QR code.
    {QT_TRANSLATE_NOOP("KassioTest", "ЕГАИС"), 131,
     {QT_TRANSLATE_NOOP("KassioTest", "Версия, 0=авто:"), QT_TRANSLATE_NOOP("KassioTest", "Маска, 0=авто:"),
      QT_TRANSLATE_NOOP("KassioTest", "Размер точки, 3-8:"), QT_TRANSLATE_NOOP("KassioTest", "Не используется"),
      QT_TRANSLATE_NOOP("KassioTest", "Ур. коррекц. ошибок, 0-3:")}},
};

} // namespace

Tfm2DBarcode::Tfm2DBarcode(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("2D штрихкод"));
    TPageForm form(this);

    form.Group(KassioTest::tr("Параметры"));
    cbBarcodeType = form.Combo("cbBarcodeType", KassioTest::tr("Тип штрихкода:"), {});
    // The item data carries the code, so EGAIS sends 131, not its index 4.
    for (const T2DType &type : Types)
        cbBarcodeType->addItem(KassioTest::tr(type.name), type.code);
    cbBarcodeType->setCurrentIndex(0);
    seBarcodeDataLength = form.Spin("seBarcodeDataLength", KassioTest::tr("Длина данных:"), 0, 65535, 0);
    seStartBlockNumber = form.Spin("seStartBlockNumber", KassioTest::tr("Начальный блок:"), 0, 255, 0);
    // Starting values for parameters 1 to 5; only parameter 3 (6) and parameter 5 (2) are nonzero.
    const int defaults[5] = {0, 0, 6, 0, 2};
    for (int i = 0; i < 5; ++i) {
        auto *spin = new QSpinBox(form.Parent());
        spin->setObjectName(QStringLiteral("seBarcodeParameter%1").arg(i + 1));
        spin->setRange(0, 255);
        spin->setValue(defaults[i]);
        seBarcodeParameter[i] = spin;
        // The row's label starts empty; ShowParameterLabels fills in its text for the current
        // type.
        lblBarcodeParameter[i] = form.Row(QString(), spin);
    }
    cbBarcodeAlignment = form.Combo("cbBarcodeAlignment", KassioTest::tr("Выравнивание:"),
                                    {KassioTest::tr("по центру"), KassioTest::tr("влево"), KassioTest::tr("вправо")});
    chbCutPaper = form.Check("chbCutPaper", KassioTest::tr("Выполнять отрезку"));
    chkDelayedPrint = form.Check("chkDelayedPrint", KassioTest::tr("Отложенная печать"));
    connect(cbBarcodeType, &QComboBox::currentIndexChanged, this, [this] { ShowParameterLabels(); });
    ShowParameterLabels();

    form.Group(KassioTest::tr("Печать штрихкода из файла"));
    form.RowButton("btnOpenFile", KassioTest::tr("Открыть файл")).Click([this] { BarcodeSteps::OpenDataFile(this, FData, edtStatus); });
    edtStatus = form.Edit("edtStatus", QString(), KassioTest::tr("Файл не открыт")).ReadOnly();
    form.RowButton("btnLoadData", KassioTest::tr("Загрузить данные"), QStringLiteral("LoadBlockData")).Call([this] {
        LoadData();
    });
    form.RowButton("btnPrintFromFile", KassioTest::tr("Распечатать ШК"), QStringLiteral("Print2DBarcode")).Call([this] {
        TDriver *driver = Driver();
        // BarcodeDataLength comes from the spin box, which LoadData fills, so without loading
        // first a length of 0, or an older one, is sent.
        driver->BarcodeType = cbBarcodeType->currentData().toInt();
        driver->BarcodeDataLength = seBarcodeDataLength->value();
        SendCommon();
        Check(driver->Print2DBarcode());
        if (chbCutPaper->isChecked())
            BarcodeSteps::Cut(driver);
    });

    form.Group(KassioTest::tr("Печать штрихкода из строки"), true);
    edtBarcode = form.Edit("edtBarcode", KassioTest::tr("Штрихкод:"));
    form.RowButton("btnPrintFromString", KassioTest::tr("Распечатать ШК"), QStringLiteral("LoadAndPrint2DBarcode"))
        .Call([this] {
            TDriver *driver = Driver();
            // This path sets no data length; it sends only the string and the shared settings.
            driver->BarCode = edtBarcode->text();
            SendCommon();
            // A refused code ends here: the result panel shows the refusal,
            // not the cut that would follow.
            Check(driver->LoadAndPrint2DBarcode());
            if (chbCutPaper->isChecked())
                BarcodeSteps::Cut(driver);
        });
}

void Tfm2DBarcode::UpdatePage()
{
    ShowParameterLabels();
}

void Tfm2DBarcode::ShowParameterLabels()
{
    // If the combo has no current item its index is -1; clamping it to 0 keeps the Types lookup in
    // bounds.
    const int index = std::max(0, cbBarcodeType->currentIndex());
    for (int i = 0; i < 5; ++i)
        lblBarcodeParameter[i]->setText(KassioTest::tr(Types[index].labels[i]));
}

void Tfm2DBarcode::SendCommon()
{
    TDriver *driver = Driver();
    driver->BarcodeType = cbBarcodeType->currentData().toInt();
    driver->BarcodeStartBlockNumber = seStartBlockNumber->value();
    driver->BarcodeParameter1 = seBarcodeParameter[0]->value();
    driver->BarcodeParameter2 = seBarcodeParameter[1]->value();
    driver->BarcodeParameter3 = seBarcodeParameter[2]->value();
    driver->BarcodeParameter4 = seBarcodeParameter[3]->value();
    driver->BarcodeParameter5 = seBarcodeParameter[4]->value();
    // The alignment is sent as the combo index: 0 centre, 1 left, 2 right.
    driver->BarcodeAlignment = cbBarcodeAlignment->currentIndex();
    driver->DelayedPrint = chkDelayedPrint->isChecked();
}

// The file in blocks of 64 bytes from block 0. A file larger than the block
// memory is refused before anything is sent: its tail would wrap over its
// head.
void Tfm2DBarcode::LoadData()
{
    const qsizetype length = FData.size();
    // The check uses the file size in bytes before any block is sent, so a refused file changes
    // nothing on the register.
    if (length > qsizetype(BarcodeSteps::BlockSize) * BarcodeSteps::BlockCount)
        throw EKassioError(KassioTest::tr("Файл слишком велик: %1 байт, в память блоков помещается не более %2 байт")
                               .arg(length)
                               .arg(BarcodeSteps::BlockSize * BarcodeSteps::BlockCount));
    TDriver *driver = Driver();
    // A file of 130 bytes, for example, goes as blocks 0, 1 and 2, holding 64, 64 and 2 bytes.
    for (qsizetype k = 0; k * BarcodeSteps::BlockSize < length; ++k) {
        driver->BlockType = 0;
        driver->BlockNumber = static_cast<int>(k);
        driver->BlockDataHex = StrToHex(FData.mid(k * BarcodeSteps::BlockSize, BarcodeSteps::BlockSize), true);
        Check(driver->LoadBlockData());
    }
    // The fields are updated only after every block has loaded, so the print button then uses
    // block 0 and the file's length.
    seStartBlockNumber->setValue(0);
    seBarcodeDataLength->setValue(static_cast<int>(length));
}
