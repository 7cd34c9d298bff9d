/*
 * Builds the "Запросы" page, where most buttons empty the memo and fill it with the answer to one
 * driver query. The constructor binds each such button to a member function through a local
 * helper, and Listing runs that member with a TStatusListing writing into the memo. Each listing
 * member first makes its driver call, passes the code to Check, and then reads the driver's
 * properties into lines. The reset and tables buttons do not go through Listing.
 */
#include "testbench/pages/status/DeviceStatusPage.h"

#include "driver/Driver.h"
#include "testbench/pages/status/StatusListing.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QPlainTextEdit>
#include <QTextCursor>

KASSIO_PAGE_FACTORY(TfmDeviceStatus)

TfmDeviceStatus::TfmDeviceStatus()
{
    setObjectName(QStringLiteral("fmDeviceStatus"));
    setWindowTitle(KassioTest::tr("Запросы"));
    TPageForm form(this);
    Memo = form.Memo(TPageForm::TMemoPlace::Beside);
    form.Buttons();
    // The helper captures form by reference, which is fine because it runs only inside the
    // constructor. The handler it installs captures this and the member pointer by value, so the
    // handler still works after the constructor returns.
    const auto listing = [&](const char *name, const QString &caption, const char *method,
                             void (TfmDeviceStatus::*body)(TStatusListing &)) {
        form.Button(name, caption, QLatin1String(method)).Call([this, body] {
            Listing([this, body](TStatusListing &L) { (this->*body)(L); });
        });
    };
    listing("btnEcrStatus", KassioTest::tr("Длинный запрос"), "GetECRStatus", &TfmDeviceStatus::EcrStatus);
    listing("btnShortEcrStatus", KassioTest::tr("Краткий запрос"), "GetShortECRStatus", &TfmDeviceStatus::ShortEcrStatus);
    listing("btnDeviceMetrics", KassioTest::tr("Параметры устройства"), "GetDeviceMetrics", &TfmDeviceStatus::DeviceMetrics);
    form.Button("btnResetPrinter", KassioTest::tr("Сбросить состояние"), QStringLiteral("ResetECR"))
        .Command(TCommand(&TKassio::ResetECR).KeepsMemo());
    listing("btnGetModelParams", KassioTest::tr("Параметры модели"), "ReadModelParam", &TfmDeviceStatus::ModelParams);
    listing("btnDriverVersion", KassioTest::tr("Версия драйвера"), "DriverVersion", &TfmDeviceStatus::DriverVersion);
    form.Button("btnTables", KassioTest::tr("Таблицы..."), QStringLiteral("ShowTablesDlg")).Call([this] { ShowTables(); });
    listing("btnErrorList", KassioTest::tr("Описания ошибок"), "ReadErrorDescription", &TfmDeviceStatus::ErrorList);
    listing("btnSerial", KassioTest::tr("Заводской номер"), "ReadSerialNumber", &TfmDeviceStatus::SerialNumber);
}

void TfmDeviceStatus::Listing(const std::function<void(TStatusListing &)> &body)
{
    Memo->clear();
    TStatusListing L(TListingKind::Requests, Memo);
    Memo->setUpdatesEnabled(false);
    try {
        body(L);
    } catch (...) {
        Memo->setUpdatesEnabled(true);
        throw;
    }
    Memo->setUpdatesEnabled(true);
    // This shows the new listing from its first line and not from the end where the last line was
    // written.
    Memo->moveCursor(QTextCursor::Start);
}

void TfmDeviceStatus::EcrStatus(TStatusListing &L)
{
    TDriver &d = *Driver();
    Check(d.GetECRStatus());
    TStatusCaps caps;
    // The capability flags decide which sections AddLongStatus prints. For example, FN hides the
    // fiscal memory and ЭКЛЗ lines.
    caps.FN = d.CapFN();
    caps.CashCore = d.CapCashCore();
    caps.SKNO = d.CapSKNO();
    // The capability reads overwrite nothing of the status answer.
    L.AddLongStatus(d, caps);
}

void TfmDeviceStatus::ShortEcrStatus(TStatusListing &L)
{
    TDriver &d = *Driver();
    Check(d.GetShortECRStatus());
    TStatusCaps caps;
    caps.FN = d.CapFN();
    // AddShortStatus adds the key-update lines only when ModelID is 254.
    caps.ModelID = d.GetModelID();
    caps.LastPrintResult = d.CapLastPrintResult();
    L.AddShortStatus(d, caps);
}

void TfmDeviceStatus::DeviceMetrics(TStatusListing &L)
{
    TDriver &d = *Driver();
    Check(d.GetDeviceMetrics());
    L.AddDeviceMetrics(d);
}

void TfmDeviceStatus::ModelParams(TStatusListing &L)
{
    TDriver &d = *Driver();
    // The metrics query runs first and is checked; only after that is ModelParamCount read. A
    // count of 0 prints just the heading.
    Check(d.GetDeviceMetrics());
    L.AddHeading(KassioTest::tr(" Параметры Модели:"));
    const int count = d.ModelParamCount;
    for (int index = 0; index < count; ++index) {
        d.ModelParamIndex = index;
        if (d.ReadModelParam() != 0)
            return; // the result panel shows why the listing ends here
        const QVariant &value = d.ModelParamValue;
        // A boolean value is shown as yes/no text, and any other value uses QVariant::toString.
        const QString text = value.typeId() == QMetaType::Bool ? BoolToYesNo(value.toBool()) : value.toString();
        // The number is right-aligned to 4 characters, so parameter 7 gives "   7. " followed by
        // its description.
        const QString label = QStringLiteral("%1. ").arg(d.ModelParamNumber, 4) + d.ModelParamDescription;
        L.AddLineWidth(label, text, 44);
    }
}

void TfmDeviceStatus::DriverVersion(TStatusListing &L)
{
    TDriver &d = *Driver();
    L.AddHeading(KassioTest::tr(" Версия драйвера:"));
    L.AddLineWidth(KassioTest::tr("Версия"), QString::number(d.DriverMajorVersion), 14);
    L.AddLineWidth(KassioTest::tr("Подверсия"), QString::number(d.DriverMinorVersion), 14);
    L.AddLineWidth(KassioTest::tr("Релиз"), QString::number(d.DriverRelease), 14);
    L.AddLineWidth(KassioTest::tr("Сборка"), QString::number(d.DriverBuild), 14);
    L.AddLineWidth(KassioTest::tr("Полная версия"), d.DriverVersion, 14);
}

void TfmDeviceStatus::ErrorList(TStatusListing &L)
{
    TDriver &d = *Driver();
    Check(d.GetDeviceMetrics());
    L.AddHeading(QLatin1Char(' ') + KassioTest::tr("Описания ошибок"));
    // This walks all 256 one-byte codes. It stops early without Check when the driver fails to
    // describe a code.
    for (int code = 0; code <= 255; ++code) {
        d.ErrorCode = code;
        if (d.ReadErrorDescription() != 0)
            return;
        // Code 10 prints as " 0A: " followed by its description, because HexText pads to 2
        // upper-case digits.
        L.Add(QLatin1Char(' ') + HexText(code, 2) + QStringLiteral(": ") + d.ErrorDescription);
    }
}

void TfmDeviceStatus::SerialNumber(TStatusListing &L)
{
    TDriver &d = *Driver();
    // A failed read must not show the number of an earlier answer as this one.
    Check(d.ReadSerialNumber());
    L.AddLine(KassioTest::tr("Заводской номер"), GetSerialNumber(d.SerialNumber));
}

void TfmDeviceStatus::ShowTables()
{
    TDriver &d = *Driver();
    // The native handle of the page's top-level window is stored in ParentWnd, as an int, before
    // the driver opens its tables dialog.
    d.ParentWnd = static_cast<int>(window()->winId());
    d.ShowTablesDlg();
}
