/*
 * Builds the fiscal drive service page: a three-column block of buttons, two number fields and a
 * memo wrapped in FReport that collects every answer as report lines. Most buttons run a driver
 * method through a TCommand whose Then callback reads the results back from the driver's fields,
 * while a few call the page's own methods, which clear the memo and pass each driver call to Check
 * before reading its results. FReport is assigned only after the memo exists, and the callbacks
 * capture this and read FReport when they run, so they always write to the real memo. The reset
 * and search buttons are declared first and wired last, because their commands need the number
 * fields created further down.
 */
#include "testbench/pages/fn/FNForm.h"

#include "driver/Driver.h"
#include "testbench/pages/fn/FnCodes.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QLineEdit>
#include <QPushButton>

KASSIO_PAGE_FACTORY(TfmFN)

namespace {

// The service command that updates the marking-code check keys: FE E1 and
// a parameter field of four zero bytes.
const QByteArray UpdateOKPKeysCommand = QByteArray::fromHex("FEE100000000");

} // namespace

TfmFN::TfmFN(QWidget *parent) : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Состояние ФН"));
    TPageForm form(this);
    // Three columns of commands; the memo below shows what they answer.
    form.Buttons(8);
    // Hints are passed as untranslated text and translated here, so each call site gives only the
    // source string.
    const auto button = [&](const char *name, const QString &caption, const char *hint) {
        // Hints that name driver members have no translation and stay as they are.
        return form.Button(name, caption, KassioTest::tr(hint));
    };
    // Attaches a driver command, usually with a Then step that reports its results, to a newly
    // declared button.
    const auto command = [&](const char *name, const QString &caption, const char *hint, TCommand command) {
        button(name, caption, hint).Command(std::move(command));
    };
    // Runs a page method instead of a TCommand; that method clears the memo itself before
    // reporting.
    button("btnFNGetStatus", KassioTest::tr("Запрос статуса ФН"), "FNGetStatus").Call([this] { FNGetStatus(); });
    command("btnFNGetSerial", KassioTest::tr("Запрос номера ФН"), "FNGetSerial",
            TCommand(&TKassio::FNGetSerial).Then([this] {
                FReport.AddLine(KassioTest::tr("Номер ФН"), Driver()->SerialNumber);
            }));
    command("btnFNGetExpirationTime", KassioTest::tr("Запрос срока действ. ФН"), "FNGetExpirationTime",
            TCommand(&TKassio::FNGetExpirationTime).Then([this] {
                TDriver *d = Driver();
                // Only the date is reported, while the other date lines also use the driver's Time
                // field.
                FReport.AddLine(KassioTest::tr("Срок действия ФН"), DateTimeText(d->Date));
                FReport.AddLine(KassioTest::tr("Кол-во оставшихся отчетов о перерегистрации"), d->FreeRegistration);
                FReport.AddLine(KassioTest::tr("Выполнено отчетов о перерегистрации"), d->RegistrationNumber);
            }));
    command("btnFNGetVersion", KassioTest::tr("Запрос версии ФН"), "FNGetVersion",
            TCommand(&TKassio::FNGetVersion).Then([this] {
                TDriver *d = Driver();
                FReport.AddLine(KassioTest::tr("Версия ПО ФН"), d->FNSoftVersion);
                FReport.AddLine(KassioTest::tr("Тип ПО ФН"), HexCode(d->FNSoftType, FNVersionTypeToStr(d->FNSoftType)));
            }));
    // This one and the next three commands are chained with OnSuccessOnly; the others are not.
    command("btnFNGetImplementation", KassioTest::tr("Запрос исполнения ФН"), "FNGetImplementation",
            TCommand(&TKassio::FNGetImplementation)
                .Then([this] { FReport.AddLine(KassioTest::tr("Исполнение ФН:"), Driver()->FNImplementation); })
                .OnSuccessOnly());
    command("btnFNGetDocumentSize", KassioTest::tr("Запрос размера док-та в ФН"), "FNGetDocumentSize",
            TCommand(&TKassio::FNGetDocumentSize).Then([this] {
                TDriver *d = Driver();
                FReport.AddLine(KassioTest::tr("Размер текущего документа для ОФД, байт"), d->DocumentSize);
                FReport.AddLine(KassioTest::tr("Размер текущего уведомления о реализации маркированных товаров для ОИСМ, байт"),
                                d->NotificationSize);
            }).OnSuccessOnly());
    command("btnFNGetOSUSupportStatus", KassioTest::tr("Запрос статуса поддержки ОСУ"), "FNGetOSUSupportStatus",
            TCommand(&TKassio::FNGetOSUSupportStatus).Then([this] {
                FReport.AddLine(KassioTest::tr("Статус поддержки ОСУ:"), OSUSupportStatusToStr(Driver()->FNOSUSupportStatus));
            }).OnSuccessOnly());
    command("btnFNGetFreeMemoryResource", KassioTest::tr("Запр. ресурса своб. памяти ФН"), "FNGetFreeMemoryResource",
            TCommand(&TKassio::FNGetFreeMemoryResource).Then([this] {
                TDriver *d = Driver();
                FReport.AddLine(KassioTest::tr("Ресурс данных 5 летнего хранения"),
                                QString::number(d->FN5YearResource) + KassioTest::tr(" документов"));
                FReport.AddLine(KassioTest::tr("Ресурс данных 30 дневного хранения"),
                                QString::number(d->FN30DayResource) + KassioTest::tr(" Кб"));
                // A negative fill percentage is left out of the report entirely.
                if (d->FNMarkingFillPercentage >= 0)
                    FReport.AddLine(KassioTest::tr("Процент заполнения оласти хранения увед. о реализации маркир. товара"),
                                    QString::number(d->FNMarkingFillPercentage) + QStringLiteral(" %"));
            }).OnSuccessOnly());
    // Neither clears the memo nor checks: the panel alone tells how it went.
    button("btnFNCountersSync", KassioTest::tr("Синхр регистры со счетч. ФН"), "FNCountersSync")
        .Call([] { Driver()->FNCountersSync(); });
    command("btnFNBeginOpenSessioin", KassioTest::tr("Начать откр. смены в ФН"), "FNBeginOpenSession",
            TCommand(&TKassio::FNBeginOpenSession));
    button("btnFNOpenSession", KassioTest::tr("Открыть смену в ФН"), "FNOpenSession").Call([this] { FNOpenSession(); });
    command("btnFNBeginCloseSession", KassioTest::tr("Начать закр. смены в ФН"), "FNBeginCloseSession",
            TCommand(&TKassio::FNBeginCloseSession));
    // The close-session button runs PrintReportWithCleaning, not a method named for the drive.
    command("btnFNCloseSession", KassioTest::tr("Закрыть смену в ФН"), "FNCloseSession",
            TCommand(&TKassio::PrintReportWithCleaning));
    command("btnBeginCalculationStateReport", KassioTest::tr("Начать отчет о сост. расчетов"), "FNBeginCalculationStateReport",
            TCommand(&TKassio::FNBeginCalculationStateReport));
    command("btnBuildCalculationStateReport", KassioTest::tr("Сформ. отчет о сост. расчетов"), "FNBuildCalculationStateReport",
            TCommand(&TKassio::FNBuildCalculationStateReport).Then([this] {
                TDriver *d = Driver();
                FReport.AddLine(KassioTest::tr("Номер ФД"), UIntStr(d->DocumentNumber));
                FReport.AddLine(KassioTest::tr("Фискальный признак"), UIntStr(d->FiscalSign));
                FReport.AddLine(KassioTest::tr("Кол-во неподтвержденных документов"), UIntStr(d->DocumentCount));
                // The date of the first unconfirmed document is built from both the Date and the
                // Time fields.
                FReport.AddLine(KassioTest::tr("Дата первого неподтвержденного документа"), DateTimeText(d->Date, d->Time));
            }));
    command("btnFNGetCurrentSessionParams", KassioTest::tr("Параметры текущей смены"), "FNGetCurrentSessionParams",
            TCommand(&TKassio::FNGetCurrentSessionParams).Then([this] {
                TDriver *d = Driver();
                FReport.AddLine(KassioTest::tr("Номер смены"), d->SessionNumber);
                FReport.AddLine(KassioTest::tr("Состояние смены"), d->FNSessionState);
                FReport.AddLine(KassioTest::tr("Номер чека"), d->ReceiptNumber);
            }));
    // These two send the number fields below them, wired once the fields exist.
    TButtonDecl btnFNResetState = button("btnFNResetState", KassioTest::tr("Сбросить состояние ФН"), "FNResetState");
    command("btnFNCancelDocument", KassioTest::tr("Отменить документ в ФН"), "FNCancelDocument",
            TCommand(&TKassio::FNCancelDocument));
    command("btnFNBeginCloseFiscalMode", KassioTest::tr("Начать закр. фиск. режима"), "FNBeginCloseFiscalMode",
            TCommand(&TKassio::FNBeginCloseFiscalMode));
    // Uses Click rather than Call because FNCloseFiscalMode asks for confirmation and runs the
    // command itself.
    button("btnFNCloseFiscalMode", KassioTest::tr("Закрыть фиск. режим"), "FNCloseFiscalMode")
        .Click([this] { FNCloseFiscalMode(); });
    TButtonDecl btnFNFindDocument = button("btnFNFindDocument", KassioTest::tr("Найти фиск. документ"), "FNFindDocument");
    button("btnFNReadFiscalBarcode", KassioTest::tr("Прочитать QR чека"), "FNReadFiscalBarcode")
        .Call([this] { FNReadFiscalBarcode(); });
    // QT_TRANSLATE_NOOP only marks the hint for extraction; the button helper translates it when
    // the page is built.
    button("btnFNUpdateOKPKeys", KassioTest::tr("Обновление ключей ОКП"),
           QT_TRANSLATE_NOOP("KassioTest", "Требуется прошивка 13.02.23 и новее"))
        .Call([this] { FNUpdateOKPKeys(); });

    // The number fields of the commands, and saving what the memo shows.
    form.Band();
    // Starts at 0 and is bound to the driver's RequestType, which is what the reset command sends.
    edtRequestType = form.Edit("edtRequestType", KassioTest::tr("Код запроса:"), QStringLiteral("0"))
                         .Number()
                         .Binds(&TKassio::RequestType, "RequestType");
    form.Fields();
    edtDocumentNumber = form.Edit("edtDocumentNumber", KassioTest::tr("№ документа:"), QStringLiteral("0"))
                            .Number()
                            .BindsUnsigned(&TKassio::DocumentNumber, "DocumentNumber");
    form.Buttons();
    form.SaveButton("btnSaveAs", KassioTest::tr("Сохранить..."));
    // Until this point FReport holds a null memo, so no callback may run before the constructor
    // finishes.
    FReport = TFnReport(form.Memo());

    // Wired only now because edtRequestType did not exist when the button was declared.
    btnFNResetState.Command(TCommand(&TKassio::FNResetState).Sends({edtRequestType}));
    // The search sends the document number field, then reports the type as its code and its name,
    // whether the OFD ticket came back, and the document's own data.
    btnFNFindDocument.Command(TCommand(&TKassio::FNFindDocument).Sends({edtDocumentNumber}).Then([this] {
        TDriver *d = Driver();
        FReport.AddLine(KassioTest::tr("Тип фиск. документа"),
                        QStringLiteral("%1, %2").arg(d->DocumentType).arg(FNFindDocumentTypeToStr(d->DocumentType)));
        FReport.AddLine(KassioTest::tr("Получена ли квитанция из ОФД"), BoolToYesNo(d->OFDTicketReceived));
        FReport.AddDocumentData(*d);
    }));
}

// Clears the memo, queries the status, and writes each coded field as hex followed by its meaning.
void TfmFN::FNGetStatus()
{
    FReport.Clear();
    TDriver *d = Driver();
    Check(d->FNGetStatus());
    FReport.AddLifeState(d->FNLifeState);
    FReport.AddLine(KassioTest::tr("Текущий документ"), HexCode(d->FNCurrentDocument, FNStatusDocumentTypeToStr(d->FNCurrentDocument)));
    FReport.AddLine(KassioTest::tr("Данные документа"), HexCode(d->FNDocumentData, FNDocumentDataToStr(d->FNDocumentData)));
    FReport.AddLine(KassioTest::tr("Состояние смены"), HexCode(d->FNSessionState, FNSessionStateToStr(d->FNSessionState)));
    FReport.AddLine(KassioTest::tr("Флаги предупреждения"), HexCode(d->FNWarningFlags));
    FReport.AddLine(KassioTest::tr("Дата и время ФН"), DateTimeText(d->Date, d->Time));
    FReport.AddLine(KassioTest::tr("Номер ФН"), d->SerialNumber);
    FReport.AddLine(KassioTest::tr("Номер последнего ФД"), UIntStr(d->DocumentNumber));
}

// Opens the session, then reads the short status, because the outcome of the key update is read
// from that status and not from the opening call.
void TfmFN::FNOpenSession()
{
    FReport.Clear();
    TDriver *d = Driver();
    Check(d->OpenSession());
    Check(d->GetShortECRStatus());
    FReport.Add(KassioTest::tr("Состояние обновления ключей:"));
    FReport.Add(GetUpdateKeysResult(d->UpdateKeysResultCode, d->UpdateKeysStatus));
}

// Irreversible, so anything other than Ok, including closing the dialog, returns before any driver
// call is made.
void TfmFN::FNCloseFiscalMode()
{
    if (ShowMessage(this, TMessageKind::Warning, KassioTest::tr("Закрытие фискального режима?"),
                    KassioTest::tr("Вы уверены, что хотите произвести закрытие фискального режима?\r\nДанное действие необратимо."),
                    QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok) {
        return;
    }
    // RunCommand runs inside RunFrame here; the result is reported as the document number and its
    // fiscal sign.
    RunFrame([this] {
        RunCommand(this, TCommand(&TKassio::FNCloseFiscalMode).Then([this] {
            FReport.AddLine(KassioTest::tr("Номер ФД"), UIntStr(Driver()->DocumentNumber));
            FReport.AddLine(KassioTest::tr("Фискальный признак"), UIntStr(Driver()->FiscalSign));
        }));
    });
}

// Sends the document number field and adds the barcode text without clearing the memo.
void TfmFN::FNReadFiscalBarcode()
{
    RunCommand(this, TCommand(&TKassio::FNReadFiscalBarcode).Sends({edtDocumentNumber}).Then([this] {
        FReport.Add(Driver()->BarCode);
    }));
}

// Sends a raw command because there is no driver method for it, then decodes the reply here.
void TfmFN::FNUpdateOKPKeys()
{
    FReport.Clear();
    QByteArray response;
    Check(Driver()->SendCommand(UpdateOKPKeysCommand, response));
    // The reply repeats the command byte and carries the error code before
    // the command's own data.
    const QByteArray data = response.mid(2);
    // A reply of two bytes or fewer leaves the memo empty after the clear.
    if (data.isEmpty())
        return;
    FReport.Add(KassioTest::tr("Результат обновления ключей ОКП: "));
    // QByteArray::at returns char, which may be signed, so the byte is cast to quint8 before it is
    // looked up.
    FReport.Add(UpdateOKPKeysResultToStr(static_cast<quint8>(data.at(0))));
}
