/*
 * Shows the drive's exchange with the OFD in an editable memo that can then be printed or saved to
 * a file. A TFnReport writes the aligned lines into the memo, and each command button clears it
 * and adds that command's results. The extended button adds, from the register's tables, the OFD
 * exchange log, the connection settings and the state of the local relay service. The
 * document-number field is bound to DocumentNumber and pushed to the driver before the ticket and
 * print commands.
 */
#include "testbench/pages/fn/FNOFD.h"

#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/pages/fn/FnReport.h"
#include "testbench/pages/fn/ServiceManager.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/ReportMemo.h"
#include "testbench/shell/Translation.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>

KASSIO_PAGE_FACTORY(TfmFNOFD)

namespace {

// The relay that carries the register's OFD traffic on this computer.
const QString OfdRelayService = QStringLiteral("ofdrelay");

// Table numbers in the register used by AddExtendedStatus; each one is read only from row 1.
constexpr int OfdLogTable = 20;
constexpr int FnTable = 18;
constexpr int OfdTable = 19;
constexpr int NetworkTable = 16;

// Indexed by bit position 0 to 5 of InfoExchangeStatus, so the order of the texts must match the
// bits.
const char *const ExchangeBits[] = {
    QT_TRANSLATE_NOOP("KassioTest", "Транспортное соединение установлено"),
    QT_TRANSLATE_NOOP("KassioTest", "Есть сообщение для передачи в ОФД"),
    QT_TRANSLATE_NOOP("KassioTest", "Ожидание ответного сообщения от ОФД"),
    QT_TRANSLATE_NOOP("KassioTest", "Есть команда от ОФД"),
    QT_TRANSLATE_NOOP("KassioTest", "Изменились настройки соединения с ОФД"),
    QT_TRANSLATE_NOOP("KassioTest", "Ожидание ответа на команду от ОФД"),
};

QString OfdAnswerName(int Code)
{
    switch (Code) {
    case 1: return KassioTest::tr("Неверный фискальный признак");
    case 2: return KassioTest::tr("Неверный формат квитанции");
    case 3: return KassioTest::tr("Неверный номер ФД");
    case 4: return KassioTest::tr("Неверный номер ФН");
    case 5: return KassioTest::tr("Неверный CRC");
    case 6: return KassioTest::tr("Неверный ИНН ОФД");
    default: return KassioTest::tr("Неизвестный код ошибки");
    }
}

// Fields first..first+3 of a row as a dotted address.
QString Address(TDriver &Driver, int Table, int First)
{
    QStringList octets;
    for (int field = First; field < First + 4; ++field)
        octets << QString::number(Driver.ReadTableInt(Table, 1, field));
    return octets.join(QLatin1Char('.'));
}

} // namespace

TfmFNOFD::TfmFNOFD(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("ОФД"));
    TPageForm form(this);
    form.Fields();
    // BindsUnsigned ties the edit to DocumentNumber, so SendToDriver({edtDocumentNumber}) copies
    // the typed number into the driver before a command.
    edtDocumentNumber = form.Edit("edtDocumentNumber", KassioTest::tr("№ФД:"), QStringLiteral("0"))
                            .Digits(10)
                            .BindsUnsigned(&TKassio::DocumentNumber, "DocumentNumber");
    // The buttons' captions are long: their two columns get a band of their own.
    form.Band();
    form.Buttons(4);
    form.Button("btnFNGetInfoExchangeStatus", KassioTest::tr("Получить статус инф. обмена"),
                QStringLiteral("FNGetInfoExchangeStatus"))
        .Call([this] {
            FReport->Clear();
            Check(Driver()->FNGetInfoExchangeStatus());
            AddInfoExchangeStatus();
        });
    form.Button("btnFNGetInfoExchangeStatusEx", KassioTest::tr("Получить статус инф. обмена (расш.)"),
                QStringLiteral("FNGetInfoExchangeStatus"))
        .Call([this] {
            FReport->Clear();
            // Lets the cleared memo repaint before the slow table reads. Updates stay off while
            // the report grows, and the scope guard turns them back on however the lambda leaves.
            QCoreApplication::processEvents();
            Memo->setUpdatesEnabled(false);
            const auto release = qScopeGuard([this] { Memo->setUpdatesEnabled(true); });
            TDriver *driver = Driver();
            Check(driver->FNGetInfoExchangeStatus());
            AddInfoExchangeStatus();
            // The extended part is skipped when CapCashCore is true.
            if (!driver->CapCashCore())
                AddExtendedStatus();
        });
    form.Button("btnFNGetUnconfirmedDocCount", KassioTest::tr("Запрос кол-ва неподтвержденных ФД"),
                QStringLiteral("FNGetUnconfirmedDocCount"))
        .Call([this] {
            FReport->Clear();
            TDriver *driver = Driver();
            Check(driver->FNGetUnconfirmedDocCount());
            FReport->AddLine(KassioTest::tr("Кол-во неподтвержденных документов"), driver->DocumentCount);
        });
    form.Button("btnFNGetOFDTicketByDocNumber", KassioTest::tr("Получить квитанцию ОФД по номеру ФД"),
                QStringLiteral("FNGetOFDTicketByDocNumber"))
        .Call([this] {
            FReport->Clear();
            TDriver *driver = Driver();
            SendToDriver({edtDocumentNumber});
            Check(driver->FNGetOFDTicketByDocNumber());
            FReport->AddSeparator();
            FReport->Add(KassioTest::tr("Квитанция"));
            FReport->AddSeparator();
            FReport->AddLine(KassioTest::tr("Дата и время"), DateTimeText(driver->Date, driver->Time));
            FReport->AddLine(KassioTest::tr("Фискальный признак ОФД"), StrToHex(driver->FiscalSignOFD));
            // The cast prints the number as unsigned, so a large value is not shown as negative.
            FReport->AddLine(KassioTest::tr("Номер ФД"), QString::number(static_cast<quint32>(driver->DocumentNumber)));
        });
    form.Button("btnFNPrintOperatorConfirm", KassioTest::tr("Распечатать подтв. оператора по номеру ФД"),
                QStringLiteral("FNPrintOperatorConfirm"))
        .Call([this] {
            SendToDriver({edtDocumentNumber});
            Driver()->FNPrintOperatorConfirm();
        });
    form.Button("btnFNGetKMServerExchangeStatus", KassioTest::tr("Получить сост. передачи уведомлений"),
                QStringLiteral("FNGetKMServerExchangeStatus"))
        .Call([this] {
            FReport->Clear();
            TDriver *driver = Driver();
            Check(driver->FNGetKMServerExchangeStatus());
            for (const QString &line : KMServerExchangeStatusLines(*driver))
                FReport->Add(line);
        });
    form.Button("btnPrint", KassioTest::tr("Печать"), QStringLiteral("PrintStringWithFont")).Call([this] {
        TDriver *driver = Driver();
        // Prints whatever the memo holds, including the user's edits, since the memo is left
        // writable.
        driver->PrintText(Memo->toPlainText(), 5);
        Check(driver->FinishDocument());
    });
    form.Button("btnSaveAs", KassioTest::tr("Сохранить...")).Click([this] { SaveMemoAs(this, Memo); });

    Memo = form.Memo(TPageForm::TMemoPlace::Below);
    // FReport is created only after the memo exists, because it writes into it; the button lambdas
    // use it only when clicked.
    Memo->setReadOnly(false);
    FReport = std::make_unique<TFnReport>(Memo);
}

TfmFNOFD::~TfmFNOFD() = default;

void TfmFNOFD::AddInfoExchangeStatus()
{
    const TDriver &d = *Driver();
    TFnReport &r = *FReport;
    r.AddSeparator();
    // The status is shown in hex with an 'h' suffix, e.g. 0x13 gives "13h", and the lines below
    // mark bits 0, 1 and 4 as set.
    r.AddLine(KassioTest::tr("Статус инф. обмена"),
              QString::number(static_cast<quint32>(d.InfoExchangeStatus), 16).toUpper() + QLatin1Char('h'));
    r.AddSeparator();
    for (int bit = 0; bit < 6; ++bit)
        r.AddBool(KassioTest::tr(ExchangeBits[bit]), (d.InfoExchangeStatus >> bit) & 1);
    r.AddSeparator();
    r.AddBool(KassioTest::tr("Состояние чтения сообщения"), d.MessageState == 1);
    r.AddLine(KassioTest::tr("Количество сообщений для ОФД"), d.MessageCount);
    r.AddLine(KassioTest::tr("Номер документа для ОФД первого в очереди"), QString::number(static_cast<quint32>(d.DocumentNumber)));
    r.AddLine(KassioTest::tr("Дата и время документа для ОФД первого в очереди"), DateTimeText(d.Date, d.Time));
}

void TfmFNOFD::AddExtendedStatus()
{
    TDriver &d = *Driver();
    TFnReport &r = *FReport;
    r.AddSeparator();
    r.Add(KassioTest::tr(" Лог обмена с ОФД"));
    r.AddSeparator();
    // A zero in field 6 of the log table means no error, and field 7 is then not read; otherwise
    // field 7 holds the OFD answer code, which is printed with its name.
    const QString answer = d.ReadTableInt(OfdLogTable, 1, 6) == 0
        ? KassioTest::tr("0, Нет ошибок")
        : [&d] {
              const int code = d.ReadTableInt(OfdLogTable, 1, 7);
              return QString::number(code) + QStringLiteral(", ") + OfdAnswerName(code);
          }();
    r.Add(KassioTest::tr(" Код ответа ОФД: ") + answer);
    // Fields 8 to 17 hold log lines; empty fields are skipped, so the report shows only the lines
    // that are present.
    for (int field = 8; field <= 17; ++field)
        if (const QString line = d.ReadTableStr(OfdLogTable, 1, field); !line.isEmpty())
            r.AddMemoLine(line);

    r.AddSeparator();
    r.Add(KassioTest::tr(" Параметры обмена с ОФД"));
    r.AddSeparator();
    r.Add(KassioTest::tr(" ИНН ОФД    : ") + d.ReadTableStr(FnTable, 1, 12));
    r.Add(KassioTest::tr(" Сервер ОФД : ") + d.ReadTableStr(OfdTable, 1, 1));
    r.Add(KassioTest::tr(" Порт ОФД   : ") + QString::number(d.ReadTableInt(OfdTable, 1, 2)));
    r.Add(QString());
    // A non-zero field 1 of the network table means a static address.
    r.Add(d.ReadTableInt(NetworkTable, 1, 1) != 0 ? KassioTest::tr(" IP KKT     : Статический")
                                                  : KassioTest::tr(" IP KKT     : Динамический"));
    r.Add(KassioTest::tr(" IP ККТ     : ") + Address(d, NetworkTable, 3));
    r.Add(QString());
    r.Add(d.ReadTableInt(NetworkTable, 1, 19) != 0 ? KassioTest::tr(" Socks5 клиент: Включен")
                                                   : KassioTest::tr(" Socks5 клиент: Выключен"));
    r.Add(KassioTest::tr(" IP Socks5  : ") + Address(d, NetworkTable, 20));
    r.Add(KassioTest::tr(" Порт Socks5: ") + QString::number(d.ReadTableInt(NetworkTable, 1, 24)));
    r.Add(QString());
    // The service is queried on this computer, not on the register: it reports not installed,
    // running, or otherwise stopped.
    const TServiceQuery relay = QueryService(OfdRelayService);
    const QString state = !relay.Installed            ? KassioTest::tr("Служба не установлена")
                          : relay.State == ssRunning ? KassioTest::tr("Служба запущена")
                                                     : KassioTest::tr("Служба остановлена");
    r.Add(QStringLiteral(" ofdrelay    : ") + state);
}
