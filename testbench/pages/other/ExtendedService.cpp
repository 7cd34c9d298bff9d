/*
 * Page of service commands and settings. The upper buttons send fixed command bytes through
 * SendCommand, or read the fiscal storage's OSU support status. The settings buttons write single
 * fields of table 10 under the service password. The two print-form buttons write a fixed list of
 * table fields with one of two value sets. Table writes go through SetTableValue or
 * SetServiceTableValue, which describe the field with GetFieldStruct before WriteTable.
 */
#include "testbench/pages/other/ExtendedService.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

KASSIO_PAGE_FACTORY(TfmExtendedService)

namespace {

// FE E2: the date of the last fiscal document, day, month, year (from 2000)
// and a reserved byte: 23.04.21 is the firmware date the hint names.
const QByteArray LastDocumentDateCommand = QByteArray::fromHex("FEE217041500");

// The hex text becomes bytes, so "FE0400000000" gives the six bytes FE 04 00 00 00 00, and the
// command's result goes to Check.
void SendService(const char *hex) { TPage::Check(Driver()->SendCommand(QByteArray::fromHex(hex))); }

// One field write of a print form: the table and field, then the value for the classic form and
// the value for the compact one.
struct FormStep {
    int table, field, classic, compact;
};

std::vector<FormStep> PrintFormSteps()
{
    // 28 steps in all: 5 here, 16 for fields 2 to 17 of table 8, then field 18, fields 19 to 23
    // and field 24. The list order is the order of the writes.
    std::vector<FormStep> steps{{1, 16, 1, 3}, {1, 29, 4, 2}, {17, 18, 0, 6}, {17, 56, 0, 6}, {8, 1, 1, 1}};
    for (int f = 2; f <= 17; ++f)
        steps.push_back({8, f, 1, 5});
    steps.push_back({8, 18, 2, 4});
    for (int f = 19; f <= 23; ++f)
        steps.push_back({8, f, 1, 5});
    steps.push_back({8, 24, 5, 5});
    return steps;
}

} // namespace

QString OsuSupportValueToString(int Value)
{
    switch (Value) {
    case 0: return KassioTest::tr("0x00, ФН поддерживает ОСУ, режим ОСУ не активен");
    case 1: return KassioTest::tr("0x01, ФН поддерживает ОСУ и ОСУ активна");
    case 255: return KassioTest::tr("0xFF, ФН не поддерживает ОСУ");
    // Any other value is shown in decimal with a note, so 7 gives "7, Неизвестное значение".
    default: return QString::number(Value) + KassioTest::tr(", Неизвестное значение");
    }
}

void TfmExtendedService::SetTableValue(int Table, int Field, int Value)
{
    TDriver *driver = Driver();
    driver->TableNumber = Table;
    // Both table helpers write row 1 only.
    driver->RowNumber = 1;
    driver->FieldNumber = Field;
    driver->ValueOfFieldInteger = Value;
    Check(driver->GetFieldStruct());
    // The value is set again after GetFieldStruct so that WriteTable writes Value, whatever that
    // call left in the property.
    driver->ValueOfFieldInteger = Value;
    Check(driver->WriteTable());
}

void TfmExtendedService::SetServiceTableValue(int Table, int Field, int Value)
{
    TDriver *driver = Driver();
    driver->TableNumber = Table;
    driver->RowNumber = 1;
    driver->FieldNumber = Field;
    driver->ValueOfFieldInteger = Value;
    Check(driver->GetFieldStruct());
    const int password = driver->Password;
    // The caller's password comes back when restore goes out of scope, whether on return or as an
    // exception leaves the function, so later commands do not run with the service password.
    struct Restore {
        int password;
        ~Restore() { Driver()->Password = password; }
    } restore{password};
    driver->Password = ServicePassword;
    driver->ValueOfFieldInteger = Value;
    Check(driver->WriteTable());
}

TfmExtendedService::TfmExtendedService(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Расширенное"));
    TPageForm form(this);

    form.Group(KassioTest::tr("Сервисные команды"));
    form.RowButton("btnDFU", KassioTest::tr("Перейти в режим DFU"), QStringLiteral("ExchangeBytes")).Call([] {
        SendService("FEED00000000");
    });
    form.RowButton("btnFormatSD", KassioTest::tr("Отформатировать карту SD"), QStringLiteral("ExchangeBytes")).Call([] {
        SendService("FE0400000000");
    });
    form.RowButton("btnLastDocumentDate", KassioTest::tr("Установить дату последнего ФД"),
                   KassioTest::tr("Требуется прошивка 23.04.21 и новее"))
        .Call([] { Check(Driver()->SendCommand(LastDocumentDateCommand)); });
    form.RowButton("btn100MbitOn", KassioTest::tr("Включить 100 Мбит"), KassioTest::tr("Требуется прошивка 04.10.22 и новее"))
        .Call([] { SendService("FE0E01010000"); });
    form.RowButton("btn100MbitOff", KassioTest::tr("Выключить 100 Мбит")).Call([] { SendService("FE0E01000000"); });
    auto boardButton = form.RowButton("btnBoardVersion", KassioTest::tr("Запрос версии прошивки платы"),
                                      KassioTest::tr("Только для аппаратов с Устройством Модернизации"));
    edtBoardVersion = form.Edit("edtBoardVersion", QString()).ReadOnly();
    boardButton.Call([this] {
        edtBoardVersion->clear();
        SendService("FEEB00000000");
        const QByteArray reply = HexToStr(Driver()->TransferBytes);
        // The text starts after the first two reply bytes; it is read as Latin-1, with the blanks
        // around it trimmed.
        edtBoardVersion->setText(QString::fromLatin1(reply.mid(2)).trimmed());
    });
    auto osuButton = form.RowButton("btnOSUSupport", KassioTest::tr("Поддержка ФН-ом ОСУ:"),
                                    QStringLiteral("FNGetOSUSupportStatus"));
    edtOSUSupport = form.Edit("edtOSUSupport", QString()).ReadOnly();
    osuButton.Call([this] {
        edtOSUSupport->clear();
        TDriver *driver = Driver();
        // The result is not passed to Check; the field stays empty unless ResultCode is 0.
        driver->FNGetOSUSupportStatus();
        if (driver->ResultCode == 0)
            edtOSUSupport->setText(OsuSupportValueToString(driver->FNOSUSupportStatus));
    });

    form.Group(KassioTest::tr("Сервисные настройки"));
    // Returns a handler holding its own field and value, so each button below writes one fixed
    // pair into table 10.
    const auto service = [](int field, int value) { return [field, value] { SetServiceTableValue(10, field, value); }; };
    form.RowButton("btnFNBugOn", KassioTest::tr("Включить обход бага ФН 996044050x"),
                   KassioTest::tr("При возникновении плавающей ошибки \r\n(48) \"ФН не отвечает\" на ФН с номерами 996044050x. \r\n"
                                  "Для ФН 7х опция не нужна - достаточно обновить прошивку.\r\nТребуется прошивка 15.06.22 \r\n"
                                  "или новее и подписка на 3 квартал 2022 года"))
        .Call(service(14, 1));
    form.RowButton("btnFNBugOff", KassioTest::tr("Выключить обход бага ФН")).Call(service(14, 0));
    form.RowButton("btnNarrowPaper", KassioTest::tr("Включить узкую ленту")).Call(service(7, 1));
    form.RowButton("btnWidePaper", KassioTest::tr("Включить широкую ленту")).Call(service(7, 0));
    form.RowButton("btnFNTimeout2", KassioTest::tr("Установить таймаут ФН 2 сек"),
                   KassioTest::tr("Для быстрой работы аппарата без ФН"))
        .Call(service(10, 2));
    form.RowButton("btnFNTimeout30", KassioTest::tr("Установить таймаут ФН 30 сек")).Call(service(10, 30));
    form.RowButton("btnSensorLow", KassioTest::tr("Понизить чувств. датчика чековой ленты")).Call(service(11, 50));
    form.RowButton("btnSensorDefault", KassioTest::tr("Вернуть значение чувств. датчика чеков. ленты")).Call(service(11, 130));
    cbLogging = form.Combo("cbLogging", KassioTest::tr("Логирование:"),
                           {KassioTest::tr("0 - Выключено "), KassioTest::tr("1 - COM порт "), KassioTest::tr("2 - По сети "),
                            KassioTest::tr("3 - На SD")});
    form.RowButton("btnLogging", KassioTest::tr("Записать настроойку логирования")).Call([this] {
        // The combo index is the value written, matching the number at the start of each item.
        SetServiceTableValue(10, 15, cbLogging->currentIndex());
    });

    // The print forms in a band of their own below, side by side.
    form.Band();
    form.Buttons(1);
    // The steps run in list order, each as its own GetFieldStruct and WriteTable.
    form.Button("btnClassicForm", KassioTest::tr("Включить классическую форму печати")).Call([] {
        for (const FormStep &s : PrintFormSteps())
            SetTableValue(s.table, s.field, s.classic);
    });
    form.Button("btnCompactForm", KassioTest::tr("Включить компактную форму печати")).Call([] {
        for (const FormStep &s : PrintFormSteps())
            SetTableValue(s.table, s.field, s.compact);
    });
}
