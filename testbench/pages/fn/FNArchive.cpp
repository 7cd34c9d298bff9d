/*
 * Runs two unloading jobs that share one progress bar and one stop flag. The archive job reads the
 * drive status, proposes a file name, and checks the document range. It then resets and begins
 * reading, reads each document under FStop->Run, and finally passes the file name, archive type
 * and marking-only flag to the driver to save. The notification job reads the serial number, RNM
 * and FFD version, and collects the requested notifications into a TFNNotificationArchive. It then
 * writes the archive file and confirms each notification to the drive. After every run the code
 * checks that the page still exists and throws EAbort if it does not. A false result from Turn()
 * ends the loop.
 */
#include "testbench/pages/fn/FNArchive.h"

#include "common/FileDialog.h"
#include "driver/Driver.h"
#include "testbench/pages/fn/FnLists.h"
#include "testbench/pages/fn/NotificationArchive.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

KASSIO_PAGE_FACTORY(TfmFNArchive)

namespace {

// Both suffixes are matched case-insensitively in ArchiveFileOf.
const QString TextSuffix = QStringLiteral(".txt");
const QString BinarySuffix = QStringLiteral(".crpt");

// The program as the notification file names it: the version the window's
// caption shows.
QString ProgramName() { return QStringLiteral("Veltra: Kassio ") + QStringLiteral(KASSIO_VERSION); }

// The FFD version setting: its table and field differ by model.
int FFDVersion(TDriver &d)
{
    if (d.GetModelID() == 19)
        return d.ReadTableInt(10, 1, 4);
    if (d.IsModelType2())
        return d.ReadTableInt(10, 1, 29);
    return d.ReadTableInt(17, 1, 17);
}

// A number typed into a notification field: digits only, up to 32 bits.
quint32 NotificationField(const QLineEdit *Edit, const QString &Label)
{
    // Parses the trimmed text as an unsigned 64-bit number, then caps it at 32 bits. Empty text, a
    // sign, any non-digit, or "4294967296" makes it throw an error that quotes the label and the
    // untrimmed text.
    bool ok = false;
    const qulonglong value = Edit->text().trimmed().toULongLong(&ok);
    if (!ok || value > 0xFFFFFFFFull)
        throw EKassioError(KassioTest::tr("Поле \"%1\": \"%2\" не число от 0 до 4294967295").arg(Label, Edit->text()));
    return static_cast<quint32>(value);
}

// Replaces each character a Windows file name cannot hold, and each control character below 0x20,
// with '_'. The length is unchanged: "A/B:1" becomes "A_B_1".
QString FileNameSafe(QString Text)
{
    static const QString Forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &ch : Text)
        if (Forbidden.contains(ch) || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    return Text;
}

} // namespace

// Example: serial "123" with range 1 to 5 gives "Arc_0000000000000123_01_05". The width 2 is only
// a minimum, so 123 stays "123".
QString ArchiveFileName(const QString &SerialNumber, int First, int Last)
{
    const QString serial = SerialNumber.trimmed();
    // The digit-only check comes before toLongLong, so a sign such as "+5" or "-5" is kept as text
    // rather than parsed.
    bool numeric = !serial.isEmpty();
    for (const QChar ch : serial)
        numeric = numeric && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    bool fits = false;
    // A run of digits too long for 64 bits leaves fits false, so the serial goes in unpadded.
    const qint64 number = numeric ? serial.toLongLong(&fits) : 0;
    // A serial that is not a 64-bit number (the drive's answer is not ours to
    // trust) goes into the name as it is.
    const QString serialPart = fits ? QStringLiteral("%1").arg(number, 16, 10, QLatin1Char('0')) : FileNameSafe(serial);
    return QStringLiteral("Arc_%1_%2_%3")
        .arg(serialPart)
        .arg(First, 2, 10, QLatin1Char('0'))
        .arg(Last, 2, 10, QLatin1Char('0'));
}

// Examples: "a.TXT" stays as is with type 1. "a" becomes "a.crpt" with type 0. "a.bin" becomes
// "a.bin.crpt", type 0.
TArchiveFile ArchiveFileOf(const QString &Chosen)
{
    if (Chosen.endsWith(TextSuffix, Qt::CaseInsensitive))
        return {Chosen, 1};
    if (Chosen.endsWith(BinarySuffix, Qt::CaseInsensitive))
        return {Chosen, 0};
    return {Chosen + BinarySuffix, 0};
}

// Examples: 1 of 8 gives 12.5, which rounds to 12; 3 of 8 gives 37.5, which rounds to 38. A zero
// or negative total gives 0.
int PercentOf(qint64 Step, qint64 Total)
{
    if (Total <= 0)
        return 0;
    // nearbyint rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint(static_cast<double>(Step) * 100.0 / static_cast<double>(Total)));
}

TfmFNArchive::TfmFNArchive(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Архив ФН"));
    TPageForm form(this);

    form.Group(KassioTest::tr("Выгрузка архива ФН (для ЦРПТ)"));
    seFirstDocumentNumber = form.Spin("seFirstDocumentNumber", KassioTest::tr("Номер первого ФД:"), 1, 2147483647, 1);
    seLastDocumentNumber = form.Spin("seLastDocumentNumber", KassioTest::tr("Номер последнего ФД:"), 1, 2147483647, 1);
    form.RowButton("btnReadLastDoc", KassioTest::tr("Прочитать номер последнего ФД"), QStringLiteral("FNGetStatus")).Call([this] {
        TDriver &d = *Driver();
        Check(d.FNGetStatus());
        // The spin's minimum is 1, so a reported document number of 0 is shown as 1.
        seLastDocumentNumber->setValue(std::max(1, d.DocumentNumber));
    });
    chkIncludeMarkingOnly = form.Check("chkIncludeMarkingOnly", KassioTest::tr("Включать только чеки с тегом 1162"));
    form.RowButton("btnReadFNArchive", KassioTest::tr("Прочитать и сохранить архив ФН в файл..."),
                   QStringLiteral("FNBeginReadArchive"))
        .Call([this] { ReadArchive(); });

    // The long title wraps inside the frame, so both frames fit side by side.
    form.Group(QString());
    QLabel *title = form.Note(KassioTest::tr("Отчет о реализации маркированного товара (ФФД 1.2)"));
    title->setObjectName(QStringLiteral("lblNotificationsTitle"));
    chkDownloadAll = form.Check("chkDownloadAll", KassioTest::tr("Выгрузить все уведомления"), true);
    edtFirstNotification = form.Edit("edtFirstNotification", KassioTest::tr("Номер первого увед.:"), QStringLiteral("1")).Digits(10);
    edtNotificationCount = form.Edit("edtNotificationCount", KassioTest::tr("Кол-во уведомлений:"), QStringLiteral("1")).Digits(10);
    form.RowButton("btnGetNotificationCount", KassioTest::tr("Запросить кол-во уведомлений"),
                   QStringLiteral("FNBeginReadNotifications"))
        .Call([this] {
            TDriver &d = *Driver();
            Check(d.FNBeginReadNotifications());
            // The number is shown as unsigned, so a value above the int range does not appear
            // negative.
            edtFirstNotification->setText(QString::number(static_cast<quint32>(d.NotificationNumber)));
            edtNotificationCount->setText(QString::number(d.NotificationCount));
        });
    form.RowButton("btnSaveNotifications", KassioTest::tr("Выгрузить уведомления в файл..."),
                   QStringLiteral("FNConfirmNotificationRead"))
        .Call([this] { SaveNotifications(); });

    form.Band();
    form.Fields();
    Progress = new QProgressBar(form.Parent());
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    // A 0..1 range at value 0 shows an empty bar until a job starts.
    Progress->setRange(0, 1);
    Progress->setValue(0);
    lblPercent = new QLabel(QStringLiteral("0%"), form.Parent());
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    lblPercent->setMinimumWidth(40);
    auto *btnStop = new QPushButton(KassioTest::tr("Прервать"), form.Parent());
    btnStop->setObjectName(QStringLiteral("btnStop"));
    form.Add(RowOf({Progress, lblPercent, btnStop}));
    // TStopFlag is tied to the stop button. The loops below treat a false result from Turn() as a
    // stop request.
    FStop = std::make_unique<TStopFlag>(this, btnStop);

    connect(chkDownloadAll, &QCheckBox::toggled, this, [this] { UpdateForm(); });
    UpdateForm();
}

TfmFNArchive::~TfmFNArchive() = default;

void TfmFNArchive::UpdateForm()
{
    // The first-number and count fields are read only when not all notifications are unloaded, so
    // they are enabled only then.
    const bool some = !chkDownloadAll->isChecked();
    edtFirstNotification->setEnabled(some);
    edtNotificationCount->setEnabled(some);
}

void TfmFNArchive::StartProgress(int Maximum)
{
    // A range of 0..0 would make QProgressBar show a busy indicator. Raising the maximum to at
    // least 1 keeps an empty bar for StartProgress(0).
    Progress->setRange(0, std::max(Maximum, 1));
    Progress->setValue(0);
    lblPercent->setText(QStringLiteral("0%"));
}

void TfmFNArchive::StepProgress()
{
    Progress->setValue(Progress->value() + 1);
    // Example: value 3 of maximum 8 shows "38%".
    lblPercent->setText(QString::number(PercentOf(Progress->value(), Progress->maximum())) + QStringLiteral("%"));
}

void TfmFNArchive::ReadArchive()
{
    TDriver &d = *Driver();
    // Status is read first so that the proposed name uses the serial number it reports.
    Check(d.FNGetStatus());
    const int first = seFirstDocumentNumber->value();
    const int last = seLastDocumentNumber->value();
    const QString chosen = ChooseFile(this, {true, {}, {}, ArchiveFileName(d.SerialNumber, first, last),
                                             KassioTest::tr("Отчет о считывании ФД (*.crpt);;Отчет о считывании ФД (*.txt)"),
                                             QStringLiteral("crpt")});
    if (chosen.isEmpty())
        return;
    // The range is checked only after a file is chosen. Cancelling the dialog returns without any
    // message, even for a bad range.
    if (last < first)
        throw EKassioError(KassioTest::tr("Номер последнего документа не может быть меньше номера первого документа"));
    // Computed in 64 bits: for the range 1 to 2147483647 the total is exactly the int maximum, and
    // the bar's maximum is capped there.
    const qint64 total = static_cast<qint64>(last) - first + 1;
    StartProgress(static_cast<int>(std::min<qint64>(total, 2147483647)));
    Check(d.ResetECR());
    Check(d.FNBeginReadArchive());
    bool complete = false;
    // Run may let the page be destroyed. The QPointer becomes null in that case, and the code
    // after Run then touches no member.
    const QPointer<TfmFNArchive> self(this);
    FStop->Run([&] {
        // The 64-bit counter lets the loop end when last is 2147483647. An int counter would
        // overflow on the final increment.
        for (qint64 number = first; number <= last; ++number) {
            d.DocumentNumber = static_cast<int>(number);
            Check(d.FNReadArchiveItem());
            StepProgress();
            // Stopped: the documents read are dropped, no file is written.
            if (!FStop->Turn())
                return;
        }
        complete = true;
    });
    if (!self)
        throw EAbort();
    // When stopped, the documents are dropped. No file is saved and no message is shown.
    if (!complete)
        return;
    // The extension and archive type are settled only now, from the name the user confirmed.
    const TArchiveFile file = ArchiveFileOf(chosen);
    d.FileName = file.FileName;
    d.FNArchiveType = file.ArchiveType;
    d.MarkingOnly = chkIncludeMarkingOnly->isChecked();
    Check(d.FNSaveArchive());
    ShowMessage(this, TMessageKind::Information, ApplicationTitle(), KassioTest::tr("Файл успешно сохранен"));
}

bool TfmFNArchive::ReadNotifications(TFNNotificationArchive &Archive)
{
    TDriver &d = *Driver();
    const bool all = chkDownloadAll->isChecked();
    // With "all" checked, the fields are not parsed, so text in them cannot cause an error.
    const quint32 first = all ? 0 : NotificationField(edtFirstNotification, KassioTest::tr("Номер первого увед.:"));
    qint64 count = all ? 0 : NotificationField(edtNotificationCount, KassioTest::tr("Кол-во уведомлений:"));
    StartProgress(0);
    Check(d.FNBeginReadNotifications());
    const auto available = static_cast<quint32>(d.NotificationNumber);
    // Example: first 5, count 10, available 8. Numbers 5 to 7 are already gone, so count becomes
    // 7, which covers 8 to 14. With first 5, count 2 and available 9, count drops to −1 and the
    // message is shown.
    if (all)
        count = d.NotificationCount;
    else if (first < available)
        count -= available - first;
    if (count <= 0) {
        // Those asked for are all confirmed already (or none was asked for).
        if (!all)
            ShowMessage(this, TMessageKind::Information, ApplicationTitle(),
                        KassioTest::tr("Нет уведомлений для выгрузки: первое уведомление в ФН - %1").arg(available));
        return false;
    }
    // Count is doubled because the same bar also steps once per confirmation in SaveNotifications:
    // reading fills the first half and confirming fills the second.
    StartProgress(static_cast<int>(std::min<qint64>(count * 2, 2147483647)));
    bool stopped = false;
    const QPointer<TfmFNArchive> self(this);
    FStop->Run([&] {
        quint32 number = 0;
        QByteArray data;
        // Reading ends when count notifications are collected or ReadNotification returns false.
        // Skipped numbers below first add nothing and do not step the bar.
        while (static_cast<qint64>(Archive.Notifications().size()) < count && ReadNotification(d, number, data)) {
            if (!all && number < first)
                continue;
            Archive.Add(number, data);
            StepProgress();
            if (!FStop->Turn()) {
                stopped = true;
                return;
            }
        }
    });
    if (!self)
        throw EAbort();
    // A stop during reading throws before any file is written or any notification is confirmed.
    if (stopped)
        throw EKassioError(KassioTest::tr("Прервано пользователем"));
    return !Archive.Notifications().empty();
}

void TfmFNArchive::SaveNotifications()
{
    TDriver &d = *Driver();
    const QString serial = d.ReadTableStr(18, 1, 4);
    const int ffd = FFDVersion(d);
    const QString rnm = d.ReadTableStr(18, 1, 3);
    TFNNotificationArchive archive(ProgramName(), rnm, serial, ffd);
    if (!ReadNotifications(archive))
        return;
    const TNotifications &list = archive.Notifications();
    // ReadNotifications returned true, so the list has at least one entry and front() and back()
    // exist. Example name: "<serial>_8_14".
    const QString proposed = QStringLiteral("%1_%2_%3").arg(FileNameSafe(serial.trimmed())).arg(list.front().Number()).arg(list.back().Number());
    const QString chosen = ChooseFile(this, {true, {}, {}, proposed, KassioTest::tr("Все файлы (*.*)"), QStringLiteral("crpt2")});
    if (chosen.isEmpty())
        return;
    // Confirming starts only after SaveToFile returns, so no notification is confirmed before its
    // file exists.
    archive.SaveToFile(chosen);
    // The file is written: each one confirmed stays confirmed, whatever
    // comes after it.
    bool stopped = false;
    const QPointer<TfmFNArchive> self(this);
    FStop->Run([&] {
        for (const TNotification &n : list) {
            // Each confirmation carries the notification's number and its CRC from the archive.
            d.NotificationNumber = static_cast<int>(n.Number());
            d.CheckSum = n.GetCRC();
            Check(d.FNConfirmNotificationRead());
            StepProgress();
            if (!FStop->Turn()) {
                stopped = true;
                return;
            }
        }
    });
    if (!self)
        throw EAbort();
    // A stop here comes after the file is written. The notifications confirmed so far stay
    // confirmed, and the rest stay unconfirmed.
    if (stopped)
        throw EKassioError(KassioTest::tr("Прервано пользователем"));
    ShowMessage(this, TMessageKind::Information, ApplicationTitle(), KassioTest::tr("Файл успешно сохранен"));
}
