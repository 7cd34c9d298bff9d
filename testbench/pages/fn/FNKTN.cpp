/*
 * Sends a product marking code to the fiscal drive, taken from a type combo, a GTIN field, a code
 * editor and an ASCII or HEX choice. When the button is pressed, the code is converted to bytes
 * and placed into the driver fields for its kind: serial number and GTIN for DataMatrix, otherwise
 * BarCode or BarcodeHex, clearing the other one. Changing the type, and refreshing the page,
 * enables GTIN only for DataMatrix and shows that type's data hint.
 */
#include "testbench/pages/fn/FNKTN.h"

#include "common/MarkingCode.h"
#include "driver/Driver.h"
#include "testbench/pages/fn/FnLists.h"
#include "testbench/pages/fn/MarkingInput.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

KASSIO_PAGE_FACTORY(TfmFNKTN)

namespace {

// Maps a marking type code to its hint; any type not listed gets empty text, which clears the
// label.
QString DataInfo(int Type)
{
    switch (Type) {
    case 0: return KassioTest::tr("Массив информации шк товара. Длина до 30 байт");
    case 17485: return KassioTest::tr("Серийный номер (и GTIN)");
    case 17672: return KassioTest::tr("Код товара в кодировке EAN-8 в формате ASCII. 8 цифр");
    case 17677: return KassioTest::tr("Код товара в кодировке EAN-13 в формате ASCII. 13 цифр");
    case 18702: return KassioTest::tr("Код товара в кодировке ITF-14 в формате ASCII. 14 цифр");
    case 21062: return KassioTest::tr("Код мехового изделия. 20 символов (СС-ЦЦЦЦЦЦ-СССССССССС)");
    case 50452: return KassioTest::tr("Код EGAIS 2.0 в кодировке ASCII. 23 символа (с 9 по 31 из 68)");
    case 50462: return KassioTest::tr("Код EGAIS 3.0 в кодировке ASCII. Первые 14 символов из 150");
    default: return {};
    }
}

} // namespace

TfmFNKTN::TfmFNKTN(QWidget *parent) : TPage(parent)
{
    setWindowTitle(KassioTest::tr("КТ"));
    TPageForm form(this);

    form.Fields();
    cbMarkingType = form.Combo("cbMarkingType", KassioTest::tr("Тип маркировки:"), {});
    FillCodes(cbMarkingType, MarkingTypes());
    edtGTIN = form.Edit("edtGTIN", KassioTest::tr("GTIN:")).Digits(14);
    lblDataInfo = form.Note({});
    lblDataInfo->setObjectName(QStringLiteral("lblDataInfo"));
    memBarcode = new TMarkingCodeEdit(form.Parent());
    memBarcode->setObjectName(QStringLiteral("memBarcode"));
    memBarcode->setMaximumHeight(80);
    form.Row(KassioTest::tr("Код товара"), memBarcode);
    rbASCII = form.Radio("rbASCII", KassioTest::tr("Интерпретировать как ASCII"), true);
    rbHEX = form.Radio("rbHEX", KassioTest::tr("Интерпретировать как HEX"));
    form.Buttons();
    form.Button("btnFNSendItemCodeData", KassioTest::tr("Передать КТ"), QStringLiteral("FNSendItemCodeData")).Call([this] {
        TDriver &d = *Driver();
        // Removes only CR and LF, so a code pasted over several lines becomes one; other
        // whitespace is kept.
        const QString text = memBarcode->toPlainText().remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        const QByteArray code = rbHEX->isChecked() ? MarkingCodeHex(text) : MarkingCodeText(text);
        d.MarkingType = CodeOf(cbMarkingType);
        // DataMatrix sends the code as SerialNumber together with the GTIN field; the barcode
        // fields are not touched.
        if (d.MarkingType == kassio::marking::DataMatrix) {
            d.SerialNumber = QString::fromLatin1(code);
            d.GTIN = edtGTIN->text();
        } else if (rbHEX->isChecked()) {
            d.BarcodeHex = QString::fromLatin1(code.toHex().toUpper());
            d.BarCode = QString();
        } else {
            d.BarCode = QString::fromLatin1(code);
            d.BarcodeHex = QString();
        }
        // The driver's result is not read here.
        d.FNSendItemCodeData();
    });

    // Connected and then called once, so the GTIN state and the hint match the initial combo
    // selection.
    connect(cbMarkingType, &QComboBox::currentIndexChanged, this, [this] { UpdateType(); });
    UpdateType();
}

void TfmFNKTN::UpdatePage() { UpdateType(); }

void TfmFNKTN::UpdateType()
{
    const int type = CodeOf(cbMarkingType);
    edtGTIN->setEnabled(type == kassio::marking::DataMatrix);
    lblDataInfo->setText(DataInfo(type));
}
