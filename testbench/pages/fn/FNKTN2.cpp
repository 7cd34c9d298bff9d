/*
 * Drives the marking-code commands of the fiscal drive from one page and prints each result in the
 * memo beside the input sheets. Every button lambda clears the memo, fills the driver's input
 * fields, runs one command and then reads its output fields. SendCode decides which of BarCode and
 * BarcodeHex carries the code, and QuantityTlv builds the quantity tags that a check needs.
 * AddCheckResult and AddServerStatus turn the returned numbers and bit masks into lines. The
 * notification buttons follow the drive's order: begin reading, read blocks, then confirm with the
 * number and CRC that "Прочитать уведомление" writes into the two edits.
 */
#include "testbench/pages/fn/FNKTN2.h"

#include "common/MarkingCode.h"
#include "common/NotificationCrc.h"
#include "common/Tlv.h"
#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/pages/fn/FnLists.h"
#include "testbench/pages/fn/FnReport.h"
#include "testbench/pages/fn/MarkingInput.h"
#include "testbench/pages/fn/NotificationArchive.h"
#include "testbench/pages/receipt/ReceiptInputs.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

KASSIO_PAGE_FACTORY(TfmFNKTN2)

namespace {

namespace tag = kassio::tag;
namespace typecode = kassio::tlv::typecode;

// Fills the code edit at start, so a command can be tried without typing a code; the separators
// use the same <0x1D> notation that the edit's note describes.
const QString SampleCode = QStringLiteral("0104600439931256215Kk+0<0x1D>91EE06<0x1D>92YWCXbmK6SN8vvwoxZFk7WAY8WoJNMGGr6Cgtiuja04c=");

// Indents and quotes each explanatory line so it stands under the numeric line it explains.
QString Quoted(const QString &Phrase) { return QStringLiteral("  \"%1\"").arg(Phrase); }

// Names the extended type of a GS1 Data Matrix code; any value that is not listed gives an empty
// string.
QString MarkingTypeExName(int Value)
{
    switch (Value) {
    case 0: return KassioTest::tr("КМ-88");
    case 1: return KassioTest::tr("Симметричный");
    case 2: return KassioTest::tr("Табачный");
    case 3: return KassioTest::tr("КМ-44");
    case 255: return KassioTest::tr("GS-1 без маркировки");
    default: return {};
    }
}

// Type is the recognised code type from FNSendItemBarcode. Only the GS1 Data Matrix case uses
// TypeEx: Type 0x444D with TypeEx 2 gives "Код GS1 Data Matrix: Табачный", and with an unlisted
// TypeEx the text ends in ": ".
QString MarkingTypeName(int Type, int TypeEx)
{
    switch (Type) {
    case 0: return KassioTest::tr("Нераспознанный код");
    case 0x4508: return KassioTest::tr("Код EAN-8, UPC-E");
    case 0x450D: return KassioTest::tr("Код EAN-13, UPC-A");
    case 0x490E: return KassioTest::tr("Код ITF-14");
    case 0x444D: return KassioTest::tr("Код GS1 Data Matrix") + QStringLiteral(": ") + MarkingTypeExName(TypeEx);
    case 0x5246: return KassioTest::tr("Код мехового изделия");
    case 0xC514: return KassioTest::tr("Код EGAIS 2.0 PDF14");
    case 0xC51E: return KassioTest::tr("Код EGAIS 3.0 Data Matrix");
    case 0x4F08: return KassioTest::tr("ОСУ EAN-8");
    case 0x4F0D: return KassioTest::tr("ОСУ EAN-13");
    case 0x4F0E: return KassioTest::tr("ОСУ GTIN ITF14");
    default: return KassioTest::tr("Неизвестный тип");
    }
}

// Default text for every lookup below except ServerErrorText, so an unlisted code still shows its
// number followed by this phrase.
QString Unknown() { return KassioTest::tr("неизвестное значение"); }

// Explains CheckItemLocalError, the result of the drive's own check of the code.
QString LocalErrorText(int Value)
{
    switch (Value) {
    case 0: return KassioTest::tr("КМ проверен в ФН");
    case 1: return KassioTest::tr("КМ данного типа не подлежит проверке в ФН");
    case 2: return KassioTest::tr("ФН не содержит ключ проверки кода проверки этого КМ");
    case 3: return KassioTest::tr("Проверка невозможна, так как отсутствуют теги 91 и / или 92 или их формат неверный");
    case 4: return KassioTest::tr("Внутренняя ошибка в ФН при проверке этого КМ");
    default: return Unknown();
    }
}

// Explains MarkingType2, the code type that the check reports, as distinct from MarkingType of the
// send command.
QString CodeTypeText(int Value)
{
    switch (Value) {
    case 0: return KassioTest::tr("Тип КМ не идентифицирован");
    case 1: return KassioTest::tr("Короткий КМ");
    case 2: return KassioTest::tr("КМ со значением кода проверки длиной 88 символов, подлежащим проверке в ФН");
    case 3: return KassioTest::tr("КМ со значением кода проверки длиной 44 символа, не подлежащим проверке в ФН");
    case 4: return KassioTest::tr("КМ со значением кода проверки длиной 44 символа, подлежащим проверке в ФН");
    case 5: return KassioTest::tr("КМ со значением кода проверки длиной 4 символа, не подлежащим проверке в ФН");
    case 255: return KassioTest::tr("КМ не подлежит проверке");
    default: return Unknown();
    }
}

// Only 0 and 255 have a text. Any other code, including 32 (whose reason AddCheckResult prints
// separately), leaves its line ending in ", ".
QString ServerErrorText(int Value)
{
    switch (Value) {
    case 0: return KassioTest::tr("Ошибок нет");
    case 255: return KassioTest::tr("Сервер не ответил в течение таймаута или онлайн-проверка не выполнялась");
    default: return {};
    }
}

// Explains the reason that KMServerCheckingStatus holds when the server answer code is 32; value 6
// has no entry and falls to Unknown.
QString ServerReasonText(int Value)
{
    switch (Value) {
    case 1: return KassioTest::tr("Неверный фискальный признак");
    case 2: return KassioTest::tr("Неверный формат ответа");
    case 3: return KassioTest::tr("Неверный номер запроса в ответе");
    case 4: return KassioTest::tr("Неверный номер ФН");
    case 5: return KassioTest::tr("Неверный CRC блока данных");
    case 7: return KassioTest::tr("Неверная длина ответа");
    default: return Unknown();
    }
}

// Explains MCCheckStatus from FNGetMarkingCodeWorkStatus; each text names the command stage that
// the drive has reached.
QString CheckStatusText(int Value)
{
    switch (Value) {
    case 0: return KassioTest::tr("работа с КМ временно заблокирована");
    case 1: return KassioTest::tr("нет КМ на проверке");
    case 2: return KassioTest::tr("передан КМ в команде B1h");
    case 3: return KassioTest::tr("сформирован запрос о статусе КМ в команде B5h");
    case 4: return KassioTest::tr("получен ответ на запрос о статусе КМ в команде B6h");
    default: return Unknown();
    }
}

QString NotificationStatusText(int Value)
{
    switch (Value) {
    case 0: return KassioTest::tr("уведомление о реализации не формируется");
    case 1: return KassioTest::tr("начато формирование уведомления о реализации");
    default: return Unknown();
    }
}

// Explains MCStorageSize, a fill level in four bands, not a byte count.
QString StorageText(int Value)
{
    switch (Value) {
    case 0: return KassioTest::tr("менее чем 50%");
    case 1: return KassioTest::tr("от 50 до 80%");
    case 2: return KassioTest::tr("от 80 до 90%");
    case 3: return KassioTest::tr("более чем 90%");
    default: return Unknown();
    }
}

} // namespace

TfmFNKTN2::TfmFNKTN2(QWidget *parent) : TPage(parent)
{
    setWindowTitle(KassioTest::tr("КТ 2"));
    TPageForm form(this);

    // The commands in three columns: the check, the buffer and status, the
    // notifications.
    form.Buttons(4);
    auto btnFNSendItemBarcode = form.Button("btnFNSendItemBarcode", KassioTest::tr("Передать и распознать КТ"),
                                            QStringLiteral("FNSendItemBarcode"));
    auto btnFNCheckItemBarcode = form.Button("btnFNCheckItemBarcode", KassioTest::tr("Проверить код маркировки"),
                                             QStringLiteral("FNCheckItemBarcode"));
    auto btnFNAcceptMakringCode = form.Button("btnFNAcceptMakringCode", KassioTest::tr("Принять КМ"), QStringLiteral("FNAcceptMakringCode"));
    auto btnFNDeclineMarkingCode = form.Button("btnFNDeclineMarkingCode", KassioTest::tr("Отвергнуть КМ"),
                                               QStringLiteral("FNDeclineMarkingCode"));
    auto btnFNMarkingClearBuffer = form.Button("btnFNMarkingClearBuffer", KassioTest::tr("Очистить рез-ты проверок КМ"),
                                               QStringLiteral("FNMarkingClearBuffer"));
    auto btnFNGetMarkingCodeWorkStatus = form.Button("btnFNGetMarkingCodeWorkStatus", KassioTest::tr("Запрос статуса по работе с КМ"),
                                                     QStringLiteral("FNGetMarkingCodeWorkStatus"));
    auto btnFNGetKMServerExchangeStatus = form.Button("btnFNGetKMServerExchangeStatus", KassioTest::tr("Получить сост. передачи увед."),
                                                      QStringLiteral("FNGetKMServerExchangeStatus"));
    auto btnFNBeginReadNotifications = form.Button("btnFNBeginReadNotifications", KassioTest::tr("Начать чтение уведомлений"),
                                                   QStringLiteral("FNBeginReadNotifications"));
    auto btnFNReadNotificationBlock = form.Button("btnFNReadNotificationBlock", KassioTest::tr("Прочитать блок уведомления"),
                                                  QStringLiteral("FNReadNotificationBlock"));
    auto btnReadNotification = form.Button("btnReadNotification", KassioTest::tr("Прочитать уведомление"));
    auto btnFNConfirmNotificationRead = form.Button("btnFNConfirmNotificationRead", KassioTest::tr("Подтвердить выгрузку"),
                                                    QStringLiteral("FNConfirmNotificationRead"));

    form.Band();
    form.Sheet(KassioTest::tr("Код маркировки"));
    form.Note(KassioTest::tr("Символ 0x1D записывается как <0x1D> и заменяется при вставке автоматически"));
    // A plain-text edit is used, so a pasted code may arrive wrapped over several lines; SendCode
    // strips the line breaks.
    memBarcode = new TMarkingCodeEdit(form.Parent());
    memBarcode->setObjectName(QStringLiteral("memBarcode"));
    memBarcode->setPlainText(SampleCode);
    memBarcode->setMaximumHeight(52);
    form.Add(memBarcode);
    // Two choices a row: how the code is read, and the OSU sign.
    rbASCII = new QRadioButton(KassioTest::tr("Интерпретировать как ASCII"));
    rbASCII->setObjectName(QStringLiteral("rbASCII"));
    // ASCII is the default because the sample code is text; in HEX mode SendCode parses the edit
    // with MarkingCodeHex instead.
    rbASCII->setChecked(true);
    rbHEX = new QRadioButton(KassioTest::tr("Интерпретировать как HEX"));
    rbHEX->setObjectName(QStringLiteral("rbHEX"));
    form.Add(RowOf({rbASCII, rbHEX}));
    chkOSUSign = new QCheckBox(KassioTest::tr("Признак ОСУ"));
    chkOSUSign->setObjectName(QStringLiteral("chkOSUSign"));
    chkSeparateKT = new QCheckBox(KassioTest::tr("Выделять КТ из КМ"));
    chkSeparateKT->setObjectName(QStringLiteral("chkSeparateKT"));
    form.Add(RowOf({chkOSUSign, chkSeparateKT}));

    form.Sheet(KassioTest::tr("Статус и количество"));
    cbItemStatus = form.Combo("cbItemStatus", KassioTest::tr("Планируемый статус:"),
                              {KassioTest::tr("1. Штучный товар, реализован"), KassioTest::tr("2. Мерный товар, в стадии реализации"),
                               KassioTest::tr("3. Штучный товар, возвращен"), KassioTest::tr("4. Часть товара, возвращена")});
    // Starts empty and is filled from MeasureUnits; QuantityTlv reads the selected entry back with
    // CodeOf.
    cbMeasureUnit = form.Combo("cbMeasureUnit", KassioTest::tr("Мера количества:"), {});
    FillCodes(cbMeasureUnit, MeasureUnits());
    edtQuantity = form.Edit("edtQuantity", KassioTest::tr("Количество:"), QStringLiteral("1"));
    chkDivisionalQuantity = form.Check("chkDivisionalQuantity", KassioTest::tr("Дробное кол-во (ФФД 1.2):"));
    // Numerator and denominator are kept as text of up to 19 digits and sent as VLN tags, so they
    // never pass through a float.
    edtNumerator = form.Edit("edtNumerator", KassioTest::tr("Числитель:"), QStringLiteral("1")).Digits(19);
    edtDenominator = form.Edit("edtDenominator", KassioTest::tr("Знаменатель:"), QStringLiteral("1")).Digits(19);

    form.Sheet(KassioTest::tr("Уведомления"));
    edtNotificationNumber = form.Edit("edtNotificationNumber", KassioTest::tr("№"), QStringLiteral("1")).Digits(10);
    edtCheckSum = form.Edit("edtCheckSum", KassioTest::tr("CRC"), QStringLiteral("1")).Digits(5);
    form.Note(KassioTest::tr("Выгрузка уведомлений в файл: закладка \"Архив ФН\""));
    memResult = form.Memo(TPageForm::TMemoPlace::Beside);

    // These three controls decide which inputs apply, so each change re-runs UpdateForm; the call
    // after them sets the starting state.
    connect(cbItemStatus, &QComboBox::currentIndexChanged, this, [this] { UpdateForm(); });
    connect(chkDivisionalQuantity, &QCheckBox::toggled, this, [this] { UpdateForm(); });
    connect(chkOSUSign, &QCheckBox::toggled, this, [this] { UpdateForm(); });
    UpdateForm();

    // The send command only recognises the code. MCOSUSign is set before SendCode so the drive
    // knows the sign, and the GTIN alone is sent only when both boxes are ticked.
    btnFNSendItemBarcode.Call([this] {
        memResult->clear();
        TDriver &d = *Driver();
        d.MCOSUSign = chkOSUSign->isChecked();
        SendCode(chkOSUSign->isChecked() && chkSeparateKT->isChecked());
        // On a non-zero result the memo stays cleared, and no type or stale check result is shown.
        if (d.FNSendItemBarcode() != 0)
            return;
        memResult->setPlainText(KassioTest::tr("Распознанный тип КТ: ") + MarkingTypeName(d.MarkingType, d.MarkingTypeEx));
        // false selects the longer padding of the reason label in AddCheckResult, because the send
        // layout differs from the check layout.
        AddCheckResult(false);
    });
    btnFNCheckItemBarcode.Call([this] {
        memResult->clear();
        TDriver &d = *Driver();
        // The combo index is zero-based, while the drive's item statuses start at 1: index 1 gives
        // status 2, a measured item in the course of sale.
        const int status = cbItemStatus->currentIndex() + 1;
        d.ItemStatus = status;
        // TLVDataHex is cleared first, so tags from an earlier check or from QuantityTlv are not
        // sent with a piece item. Statuses 2 and 4 carry a quantity and get the tags built by
        // QuantityTlv; the assignment happens after QuantityTlv returns, so its own use of
        // TLVDataHex does not survive.
        d.TLVDataHex = QString();
        if (status == 2 || status == 4)
            d.TLVDataHex = QuantityTlv();
        d.MCCheckWithOSU = chkOSUSign->isChecked();
        // A check always sends the full code, never the GTIN alone.
        SendCode(false);
        Check(d.FNCheckItemBarcode());
        AddCheckResult(true);
    });
    // Accept and decline differ only in the command, so both go through this lambda with a member
    // pointer and print the same saved check status with its bit texts.
    const auto resolve = [this](int (TKassio::*method)()) {
        memResult->clear();
        TDriver &d = *Driver();
        Check((d.*method)());
        Line(KassioTest::tr("Сохраненный результат проверки КМ: ") + QString::number(d.KMServerCheckingStatus));
        AddServerStatus(d.KMServerCheckingStatus);
    };
    btnFNAcceptMakringCode.Call([resolve] { resolve(&TKassio::FNAcceptMakringCode); });
    btnFNDeclineMarkingCode.Call([resolve] { resolve(&TKassio::FNDeclineMarkingCode); });
    btnFNMarkingClearBuffer.Call([this] {
        memResult->clear();
        Check(Driver()->FNMarkingClearBuffer());
    });
    btnFNGetMarkingCodeWorkStatus.Call([this] {
        memResult->clear();
        TDriver &d = *Driver();
        Check(d.FNGetMarkingCodeWorkStatus());
        Line(KassioTest::tr("Состояние проверки КМ               : ") + QString::number(d.MCCheckStatus) + QStringLiteral(", ")
             + CheckStatusText(d.MCCheckStatus));
        Line(KassioTest::tr("Сост. по форм. уведомления          : ") + QString::number(d.MCNotificationStatus)
             + QStringLiteral(", ") + NotificationStatusText(d.MCNotificationStatus));
        Line(KassioTest::tr("Флаги разрешения команд работы с КМ : ") + QString::number(d.MCCommandFlags));
        Line(KassioTest::tr("Кол-во сохр. результатов проверки КМ: ") + QString::number(d.MCCheckResultSavedCount));
        Line(KassioTest::tr("Кол-во КМ, вкл. в уведомление о реализации: ") + QString::number(d.MCRealizationCount));
        Line(KassioTest::tr("Заполнение области хранения уведомлений   : ") + QString::number(d.MCStorageSize)
             + QStringLiteral(", ") + StorageText(d.MCStorageSize));
        Line(KassioTest::tr("Количество уведомлений в очереди: ") + QString::number(d.MessageCount));
    });
    btnFNGetKMServerExchangeStatus.Call([this] {
        memResult->clear();
        TDriver &d = *Driver();
        Check(d.FNGetKMServerExchangeStatus());
        // The line texts come from a shared helper, so this page and the OFD page show the same
        // status layout.
        for (const QString &line : KMServerExchangeStatusLines(d))
            Line(line);
    });
    btnFNBeginReadNotifications.Call([this] {
        memResult->clear();
        TDriver &d = *Driver();
        Check(d.FNBeginReadNotifications());
        Line(KassioTest::tr("Количество уведомлений    : ") + QString::number(d.NotificationCount));
        Line(KassioTest::tr("Номер первого уведомления : ") + QString::number(d.NotificationNumber));
        Line(KassioTest::tr("Размер первого уведомления: ") + QString::number(d.NotificationSize));
    });
    btnFNReadNotificationBlock.Call([this] {
        memResult->clear();
        TDriver &d = *Driver();
        Check(d.FNReadNotificationBlock());
        Line(KassioTest::tr("Номер текущего уведомления   : ") + QString::number(d.NotificationNumber));
        Line(KassioTest::tr("Смещение текущего уведомления: ") + QString::number(d.DataOffset));
        Line(KassioTest::tr("Размер текущего уведомления  : ") + QString::number(d.NotificationSize));
        // The 18 spaces line the colon up with the labels above; the hex dump of the block follows
        // on its own line.
        Line(KassioTest::tr("Блок данных") + QString(18, QLatin1Char(' ')) + QStringLiteral(": \n") + StrToHex(d.DataBlock));
    });
    btnReadNotification.Call([this] {
        memResult->clear();
        quint32 number = 0;
        QByteArray data;
        // The helper reads the whole notification through the driver; on failure nothing more is
        // printed and the two edits keep their old values.
        if (!ReadNotification(*Driver(), number, data))
            return;
        const quint16 crc = kassio::marking::notificationCrc(data);
        Line(KassioTest::tr("Уведомление: ") + QString::number(number));
        Line(KassioTest::tr("CRC: ") + QString::number(crc));
        Line(KassioTest::tr("Данные:"));
        Line(StrToHex(data));
        // Puts the number and the computed CRC into the confirm inputs, so "Подтвердить выгрузку"
        // can follow directly.
        edtNotificationNumber->setText(QString::number(number));
        edtCheckSum->setText(QString::number(crc));
    });
    btnFNConfirmNotificationRead.Call([this] {
        memResult->clear();
        TDriver &d = *Driver();
        // The confirm command takes both values from the edits as typed, so a notification can
        // also be confirmed without reading it first.
        d.NotificationNumber = StrToInt(edtNotificationNumber->text());
        d.CheckSum = StrToInt(edtCheckSum->text());
        Check(d.FNConfirmNotificationRead());
    });
}

void TfmFNKTN2::UpdatePage() { UpdateForm(); }

// Quantity inputs apply only to statuses 2 and 4. The whole-number field and the fraction pair are
// mutually exclusive: with the fraction box ticked only numerator and denominator are enabled.
void TfmFNKTN2::UpdateForm()
{
    const int status = cbItemStatus->currentIndex() + 1;
    const bool measured = status == 2 || status == 4;
    const bool fraction = chkDivisionalQuantity->isChecked();
    cbMeasureUnit->setEnabled(measured);
    edtQuantity->setEnabled(measured && !fraction);
    edtNumerator->setEnabled(measured && fraction);
    edtDenominator->setEnabled(measured && fraction);
    chkSeparateKT->setEnabled(chkOSUSign->isChecked());
    // Unticks the separate-GTIN box when the OSU sign is off, so a hidden tick cannot linger and
    // take effect once the sign is ticked again.
    if (!chkSeparateKT->isEnabled())
        chkSeparateKT->setChecked(false);
}

void TfmFNKTN2::Line(const QString &Text) { memResult->appendPlainText(Text); }

// Exactly one of BarCode and BarcodeHex is left non-empty, and the other is cleared so a value
// from an earlier call is never sent with it.
void TfmFNKTN2::SendCode(bool Separate)
{
    TDriver &d = *Driver();
    // Line breaks are removed before parsing, so a code wrapped in the edit is sent as one string.
    const QString text = memBarcode->toPlainText().remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QByteArray code = rbHEX->isChecked() ? MarkingCodeHex(text) : MarkingCodeText(text);
    // The product code taken out of the code just read, in either mode.
    if (Separate)
        if (const QString gtin = kassio::marking::GetGTIN(code); !gtin.isEmpty()) {
            d.BarCode = gtin;
            d.BarcodeHex = QString();
            return;
        }
    if (rbHEX->isChecked()) {
        // In HEX mode the parsed bytes go back out as upper-case hex, e.g. bytes 01 1D become
        // "011D".
        d.BarcodeHex = QString::fromLatin1(code.toHex().toUpper());
        d.BarCode = QString();
    } else {
        d.BarCode = QString::fromLatin1(code);
        d.BarcodeHex = QString();
    }
}

// Builds the tags one after another and joins their hex: measure unit, then quantity, then, for a
// fraction, the fractional-quantity structure holding numerator and denominator.
QString TfmFNKTN2::QuantityTlv()
{
    TDriver &d = *Driver();
    const bool fraction = chkDivisionalQuantity->isChecked();
    QString hex;
    // GetTagAsTLV renders the tag described by TagNumber, TagType and the value field into
    // TLVDataHex; each render appends that output to the result.
    const auto render = [&d, &hex] {
        Check(d.GetTagAsTLV());
        hex += d.TLVDataHex;
    };
    d.TagNumber = tag::MeasureUnit;
    d.TagType = typecode::Byte;
    d.TagValueInt = CodeOf(cbMeasureUnit);
    render();
    d.TagNumber = tag::Quantity;
    d.TagType = typecode::FvlnEx;
    // With a fraction the quantity tag is sent as 1.0, and the fraction tag that follows carries
    // the actual share.
    d.TagValueFVLND = fraction ? 1.0 : StrToFloat(edtQuantity->text());
    render();
    if (fraction) {
        d.TagNumber = tag::FractionalQuantity;
        // TagNumber must name the structure before FNBeginSTLVTag. The loop overwrites it with
        // each child's number, so it is set again before the structure is rendered.
        Check(d.FNBeginSTLVTag());
        for (const auto &[number, edit] : {std::pair{tag::Numerator, edtNumerator}, std::pair{tag::Denominator, edtDenominator}}) {
            d.TagNumber = number;
            d.TagType = typecode::Vln;
            d.TagValueVLN = edit->text();
            Check(d.FNAddTag());
        }
        d.TagNumber = tag::FractionalQuantity;
        d.TagType = typecode::Stlv;
        render();
    }
    return hex;
}

// CheckItemLocalResult of -1 prints nothing at all. Otherwise bit 0 says whether the drive could
// check the code, and bit 1 whether that check passed: 3 prints checked and positive, 1 checked
// and negative, 0 only "cannot be checked".
void TfmFNKTN2::AddCheckResult(bool AfterCheck)
{
    TDriver &d = *Driver();
    if (d.CheckItemLocalResult == -1)
        return;
    const int local = d.CheckItemLocalResult;
    Line(KassioTest::tr("Статус локальной проверки    : ") + QString::number(local));
    Line(Quoted(local & 1 ? KassioTest::tr("код маркировки проверен фискальным накопителем с использованием ключа проверки КП")
                          : KassioTest::tr("код маркировки не может быть проверен фискальным накопителем с использованием ключа проверки КП")));
    if (local & 2)
        Line(Quoted(KassioTest::tr("результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП положительный")));
    else if (local & 1)
        Line(Quoted(KassioTest::tr("результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП отрицательный")));
    Line(KassioTest::tr("Результат локальной проверки : ") + QString::number(d.CheckItemLocalError) + QStringLiteral(", ")
         + LocalErrorText(d.CheckItemLocalError));
    Line(KassioTest::tr("Распознанный тип КМ          : ") + QString::number(d.MarkingType2) + QStringLiteral(", ")
         + CodeTypeText(d.MarkingType2));
    const int server = d.KMServerErrorCode;
    // -1 means no server answer code, and only the local part is printed.
    if (server == -1)
        return;
    Line(KassioTest::tr("Код ответа ФН на команду онлайн-проверки: ") + QString::number(server) + QStringLiteral(", ")
         + ServerErrorText(server));
    // Answer 0 prints the status bits and the server's attributes from TLVDataHex. Answer 32
    // prints the reason code instead, and any other answer prints only the code line.
    if (server == 0) {
        Line(KassioTest::tr("Результат проверки КМ        : ") + QString::number(d.KMServerCheckingStatus));
        AddServerStatus(d.KMServerCheckingStatus);
        Line(KassioTest::tr("Реквизиты ответа сервера     : ") + d.TLVDataHex);
    } else if (server == 32) {
        const QString label = AfterCheck ? KassioTest::tr("Причина ошибки             : ") : KassioTest::tr("Причина ошибки               : ");
        Line(label + QString::number(d.KMServerCheckingStatus) + QStringLiteral(", ") + ServerReasonText(d.KMServerCheckingStatus));
    }
}

// Each of the five low bits selects one of two texts. Status 5 (bits 0 and 2 set), for example,
// prints "код маркировки проверен", the negative check-code text, "проверка статуса ОИСМ
// выполнена", the incorrect-status text and the data-mode text.
void TfmFNKTN2::AddServerStatus(int Status)
{
    struct TBit
    {
        const char *Set;
        const char *Clear;
    };
    // QT_TRANSLATE_NOOP only marks the strings for translation, so they can sit in a static table;
    // tr translates them when the loop runs.
    static const TBit Bits[5] = {
        {QT_TRANSLATE_NOOP("KassioTest", "код маркировки проверен"),
         QT_TRANSLATE_NOOP("KassioTest", "код маркировки не был проверен ФН и (или) ОИСМ")},
        {QT_TRANSLATE_NOOP("KassioTest", "результат проверки КП КМ положительный"),
         QT_TRANSLATE_NOOP("KassioTest", "результат проверки КП КМ отрицательный или код маркировки не был проверен")},
        {QT_TRANSLATE_NOOP("KassioTest", "проверка статуса ОИСМ выполнена"),
         QT_TRANSLATE_NOOP("KassioTest", "сведения о статусе товара от ОИСМ не получены")},
        {QT_TRANSLATE_NOOP("KassioTest", "от ОИСМ получены сведения, что планируемый статус товара корректен"),
         QT_TRANSLATE_NOOP("KassioTest",
                           "от ОИСМ получены сведения, что планируемый статус товара некорректен или сведения о статусе товара от ОИСМ не получены")},
        {QT_TRANSLATE_NOOP("KassioTest", "результат проверки КП КМ сформирован ККТ, работающей в автономном режиме"),
         QT_TRANSLATE_NOOP("KassioTest", "результат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных")},
    };
    QStringList lines;
    for (int bit = 0; bit < 5; ++bit)
        lines << Quoted(KassioTest::tr(Status & (1 << bit) ? Bits[bit].Set : Bits[bit].Clear));
    Line(lines.join(QLatin1Char('\n')));
}
