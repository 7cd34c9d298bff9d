/*
 * Builds a page that sends one tag to the drive, either alone or bound to an operation, and asks
 * the drive for a tag's description. The tag type chosen in the combo decides, through
 * UpdateControls, which value fields are enabled. UpdateDrvObject copies only the enabled fields
 * into the driver, checking integer and binary values first. The description query writes the
 * type, length and description back and re-applies the enabling.
 */
#include "testbench/pages/fn/FNTag.h"

#include "common/Tlv.h"
#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/pages/fn/FnLists.h"
#include "testbench/pages/receipt/ReceiptInputs.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

#include <cctype>

KASSIO_PAGE_FACTORY(TfmFNTag)

namespace {

namespace typecode = kassio::tlv::typecode;

// True only for non-empty text of an even length made of ASCII hex digits, so "0A1f" passes and
// "ABC" (odd) or "" fail. Characters above 0x7F are rejected explicitly.
bool IsHexDigits(const QString &Text)
{
    if (Text.isEmpty() || Text.size() % 2 != 0)
        return false;
    for (const QChar ch : Text)
        if (!std::isxdigit(static_cast<unsigned char>(ch.toLatin1())) || ch.unicode() > 0x7F)
            return false;
    return true;
}

} // namespace

TfmFNTag::TfmFNTag(QWidget *parent) : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Теги ОФД"));
    TPageForm form(this);

    // The commands on top, the tag's fields below them.
    form.Buttons(2);
    // Both send buttons copy the enabled fields into the driver first, so a validation error
    // throws before any command.
    form.Button("btnFNSendTag", KassioTest::tr("Отправить тег"), QStringLiteral("FNSendTag")).Call([this] {
        UpdateDrvObject();
        Driver()->FNSendTag();
    });
    form.Button("btnSendTagOperation", KassioTest::tr("Отпр. тег привязанный к операции"), QStringLiteral("FNSendTagOperation"))
        .Call([this] {
            UpdateDrvObject();
            Driver()->FNSendTagOperation();
        });
    // Only fills the pickers with the current date and time; nothing reaches the driver.
    form.Button("btnSetCurrent", KassioTest::tr("Текущие дата и время")).Click([this] {
        const QDateTime now = QDateTime::currentDateTime();
        dtPickerDate->setDate(now.date());
        dtPickerTime->setTime(now.time());
    });
    // Only the tag number is sent. The returned type selects the combo item by code, and
    // UpdateControls then runs before the length and description are written.
    form.Button("btnFNGetTagDescription", KassioTest::tr("Получить описание тега"), QStringLiteral("FNGetTagDescription"))
        .Call([this] {
            TDriver &d = *Driver();
            d.TagNumber = StrToInt(edtTagNumber->text());
            Check(d.FNGetTagDescription());
            SelectCode(cbTagType, d.TagType);
            UpdateControls();
            edtTagValueLength->setText(QString::number(d.TagValueLength));
            edtTagDescription->setText(d.TagDescription);
        });
    form.Band();
    form.Fields();
    // Tag numbers are limited to 0-65535.
    edtTagNumber = form.Edit("edtTagNumber", KassioTest::tr("Номер тега:"), QStringLiteral("0")).Range(0, 65535);
    cbTagType = form.Combo("cbTagType", KassioTest::tr("Тип тега:"), {});
    FillCodes(cbTagType, TagTypes());
    edtTagValueInt = form.Edit("edtTagValueInt", KassioTest::tr("Значение тега целое:"), QStringLiteral("0"));
    edtTagValueStr = form.Edit("edtTagValueStr", KassioTest::tr("Значение тега строка:"), QStringLiteral(" "));
    dtPickerDate = NewDateEdit("dtPickerDate", QDate::currentDate());
    dtPickerTime = NewTimeEdit("dtPickerTime", QTime::currentTime());
    form.Row(KassioTest::tr("Значение тега дата и время:"), RowOf({dtPickerDate, dtPickerTime}));
    edtTagVAlueFVLN = form.Edit("edtTagVAlueFVLN", KassioTest::tr("Значение тега FVLN:"), QStringLiteral("0"));
    // A byte array is written as hexadecimal digits; a VLN or a bit field as a number.
    edtTagValueBin = form.Edit("edtTagValueBin", KassioTest::tr("Значение тега BIN:"), QStringLiteral("0"));
    edtTagValueLength = form.Edit("edtTagValueLength", KassioTest::tr("Длина значеня тега, байт:"), QStringLiteral("0")).Digits(5);
    edtTagDescription = form.Edit("edtTagDescription", KassioTest::tr("Описание:")).ReadOnly();


    // Changing the type re-enables the fields; the direct call sets the first state.
    connect(cbTagType, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    UpdateControls();
}

void TfmFNTag::UpdatePage() { UpdateControls(); }

// Byte, UInt16 and UInt32 use the integer field, Text the string and UnixTime the date and time.
// Vln, BitField and Bytes use the BIN field, and Fvln or FvlnEx the FVLN field; the length is
// enabled for both of the last groups.
void TfmFNTag::UpdateControls()
{
    const int type = CodeOf(cbTagType);
    const bool integer = type == typecode::Byte || type == typecode::UInt16 || type == typecode::UInt32;
    const bool binary = type == typecode::Vln || type == typecode::BitField || type == typecode::Bytes;
    const bool fvln = type == typecode::Fvln || type == typecode::FvlnEx;
    edtTagValueInt->setEnabled(integer);
    edtTagValueStr->setEnabled(type == typecode::Text);
    dtPickerDate->setEnabled(type == typecode::UnixTime);
    dtPickerTime->setEnabled(type == typecode::UnixTime);
    edtTagVAlueFVLN->setEnabled(fvln);
    // A byte array carries its value too: as hexadecimal digits in the BIN field.
    edtTagValueBin->setEnabled(binary);
    edtTagValueLength->setEnabled(binary || fvln);
}

void TfmFNTag::UpdateDrvObject()
{
    TDriver &d = *Driver();
    const int type = CodeOf(cbTagType);
    d.TagNumber = StrToInt(edtTagNumber->text());
    d.TagType = type;
    // The range depends on the type: 255 for Byte, 65535 for UInt16 and 4294967295 otherwise. A
    // value above 2^31-1 is stored through quint32, so its bits pass into the int unchanged.
    if (edtTagValueInt->isEnabled()) {
        bool ok = false;
        const qint64 value = edtTagValueInt->text().trimmed().toLongLong(&ok);
        const qint64 limit = type == typecode::Byte ? 0xFF : type == typecode::UInt16 ? 0xFFFF : 0xFFFFFFFFLL;
        if (!ok || value < 0 || value > limit)
            throw EKassioError(KassioTest::tr("Значение тега целое: число от 0 до %1").arg(limit));
        d.TagValueInt = static_cast<int>(static_cast<quint32>(value));
    }
    if (edtTagValueStr->isEnabled())
        d.TagValueStr = edtTagValueStr->text();
    if (edtTagVAlueFVLN->isEnabled())
        d.TagValueFVLND = StrToFloat(edtTagVAlueFVLN->text());
    // Spaces are removed first, so "0A 1B" becomes "0A1B". A byte array is decoded from hex. A VLN
    // or bit field is parsed as an integer and given to IntToBin with a length of 1-8 bytes.
    if (edtTagValueBin->isEnabled()) {
        const QString text = edtTagValueBin->text().remove(QLatin1Char(' '));
        if (type == typecode::Bytes) {
            if (!IsHexDigits(text))
                throw EKassioError(KassioTest::tr("Значение тега BIN: для типа ByteArray нужны пары шестнадцатеричных цифр"));
            d.TagValueBin = HexToBytes(text);
        } else {
            const int length = StrToInt(edtTagValueLength->text());
            if (length < 1 || length > 8)
                throw EKassioError(KassioTest::tr("Длина значения тега: от 1 до 8 байт"));
            bool ok = false;
            const qint64 value = text.toLongLong(&ok);
            if (!ok)
                throw EKassioError(KassioTest::tr("Значение тега BIN: нужно целое число"));
            d.TagValueBin = IntToBin(value, length);
        }
    }
    // The time keeps hours, minutes and seconds; milliseconds are dropped.
    if (dtPickerDate->isEnabled())
        d.TagValueDateTime = QDateTime(dtPickerDate->date(), QTime(dtPickerTime->time().hour(), dtPickerTime->time().minute(),
                                                                   dtPickerTime->time().second()));
    // The length is sent whenever a binary or FVLN type enables it.
    if (edtTagValueLength->isEnabled())
        d.TagValueLength = StrToInt(edtTagValueLength->text());
}
