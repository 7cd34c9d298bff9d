/*
 * Builds the reports page: a memo beside a column of buttons. Most buttons clear the memo and call
 * one driver report method through the report helper. Opening the shift and the settlement-state
 * report also write to the memo through TReportLines after their driver calls pass Check.
 * UpdateKeysText turns the key-update result code and status bits into the text the memo shows.
 */
#include "testbench/pages/reports/Reports.h"

#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/pages/fn/FnCodes.h"
#include "testbench/pages/fn/FnReport.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/ReportMemo.h"
#include "testbench/shell/Translation.h"

#include <QPlainTextEdit>

KASSIO_PAGE_FACTORY(TfmReports)

QString UpdateKeysText(int resultCode, int status)
{
    QString text;
    switch (resultCode) {
    // The bits above the two low ones carry the count: status 0x0D gives 3 keys updated, and its
    // low bits 01 then add the short failure note.
    case 0: text = KassioTest::tr("ОБНОВЛЕНО КЛЮЧЕЙ: %1, ОШИБОК НЕТ").arg(status >> 2); break;
    case 254: text = KassioTest::tr("Обновление не требуется"); break;
    case 255: text = KassioTest::tr("НЕТ СВЯЗИ"); break;
    default: text = GetFNErrorDescription(resultCode); break;
    }
    // The low two bits add a failure note whatever the result code was. Bit 1 picks the note that
    // points to technical support; bit 0 alone gives the short note.
    if (status & 0x03) {
        text += QStringLiteral("\r\n");
        text += (status & 0x02) ? KassioTest::tr("Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки")
                                : KassioTest::tr("Обновление ключей проверки не выполнено.");
    }
    return text;
}

TfmReports::TfmReports(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Отчеты"));
    TPageForm form(this);
    memResult = form.Memo(TPageForm::TMemoPlace::Beside);
    memResult->setObjectName(QStringLiteral("memResult"));
    form.Buttons();
    // The helper captures form by reference, which is valid only while the constructor runs. The
    // button lambda it makes captures only this and the method pointer, so it stays usable after
    // construction.
    const auto report = [this, &form](const char *name, const QString &caption, int (TKassio::*method)(),
                                      const char *hint) {
        form.Button(name, caption, QLatin1String(hint)).Call([this, method] {
            // Clearing first keeps lines from an earlier command from standing beside this call's
            // outcome.
            memResult->clear();
            (Driver()->*method)();
        });
    };
    report("btnPrintDepartmentReport", KassioTest::tr("Снять отчёт по отделам"), &TKassio::PrintDepartmentReport,
           "PrintDepartmentReport");
    report("btnPrintReportWithCleaning", KassioTest::tr("Закрыть смену"), &TKassio::PrintReportWithCleaning,
           "PrintReportWithCleaning");
    report("btnPrintTaxReport", KassioTest::tr("Снять отчет по налогам"), &TKassio::PrintTaxReport, "PrintTaxReport");
    report("btnPrintOperationReg", KassioTest::tr("Печать операционных регистров"), &TKassio::PrintOperationReg,
           "PrintOperationReg");
    report("btnPrintReportWithoutCleaning", KassioTest::tr("Снять отчёт без гашения"),
           &TKassio::PrintReportWithoutCleaning, "PrintReportWithoutCleaning");
    form.Button("btnOpenSession", KassioTest::tr("Открыть смену"), QStringLiteral("OpenSession")).Call([this] {
        memResult->clear();
        TDriver &d = *Driver();
        Check(d.OpenSession());
        // Only model 254 goes on to show the key-update state; on any other model the page stops
        // after opening the shift.
        if (d.GetModelID() != 254)
            return;
        // The short status is read after the opening and before the two key-update fields are
        // shown.
        Check(d.GetShortECRStatus());
        TReportLines lines(memResult);
        lines.Add(KassioTest::tr("Состояние обновления ключей:"));
        // The result code and status are passed as the driver holds them after the status read.
        lines.Add(UpdateKeysText(d.UpdateKeysResultCode, d.UpdateKeysStatus));
    });
    report("btnPrintZReportInBuffer", KassioTest::tr("Снять отчёт с гашением в буфер"), &TKassio::PrintZReportInBuffer,
           "PrintZReportInBuffer");
    report("btnPrintZReportFromBuffer", KassioTest::tr("Распечатать отчёт с гашением из буфера"),
           &TKassio::PrintZReportFromBuffer, "PrintZReportFromBuffer");
    report("btnPrintCashierReport", KassioTest::tr("Снять отчёт по кассирам"), &TKassio::PrintCashierReport,
           "PrintCashierReport");
    report("btnPrintHourlyReport", KassioTest::tr("Снять отчёт почасовой"), &TKassio::PrintHourlyReport,
           "PrintHourlyReport");
    report("btnPrintWareReport", KassioTest::tr("Снять отчёт по товарам"), &TKassio::PrintWareReport, "PrintWareReport");
    form.Button("btnBuildCalculationStateReport", KassioTest::tr("Отчет о состоянии расчетов"),
                QStringLiteral("FNBuildCalculationStateReport"))
        .Call([this] {
            memResult->clear();
            TDriver &d = *Driver();
            // The four lines below are written only after the report call has passed Check.
            Check(d.FNBuildCalculationStateReport());
            TReportLines lines(memResult);
            lines.AddLine(KassioTest::tr("Номер ФД"), UIntStr(d.DocumentNumber));
            lines.AddLine(KassioTest::tr("Фискальный признак"), UIntStr(d.FiscalSign));
            lines.AddLine(KassioTest::tr("Кол-во неподтвержденных документов"), UIntStr(d.DocumentCount));
            // Date and time come from two separate driver fields and are joined into one line.
            lines.AddLine(KassioTest::tr("Дата первого неподтвержденного документа"), DateTimeText(d.Date, d.Time));
        });
}
