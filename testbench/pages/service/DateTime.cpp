/*
 * Sets the register's date and time from two pickers or from the computer's clock, and shows the
 * computer's date and time in a label updated once a second. The date buttons send the picked day
 * at midnight to SetDate or ConfirmDate. The time button sends the picked time on today's date to
 * SetTime. SetCurrentDateTime sends all three in order and repeats once when the day changed
 * during the calls.
 */
#include "testbench/pages/service/DateTime.h"

#include "common/DateText.h"
#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QTimeEdit>
#include <QTimer>

KASSIO_PAGE_FACTORY(TfmDateTime)

TfmDateTime::TfmDateTime(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Дата и время"));
    TPageForm form(this);
    form.Group(KassioTest::tr("Дата"));
    dtpDate = new QDateEdit(QDate::currentDate(), form.Parent());
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setLocale(DateLocale());
    // The display format comes from the same DateLocale as the picker's locale, so typed and shown
    // dates follow one convention.
    dtpDate->setDisplayFormat(DateLocale().dateFormat(QLocale::ShortFormat));
    dtpDate->setToolTip(QStringLiteral("Date"));
    form.Add(dtpDate);
    form.RowButton("btnCurrentDate", KassioTest::tr("Текущая дата")).Click([this] {
        dtpDate->setDate(QDate::currentDate());
    });
    form.RowButton("btnSetDate", KassioTest::tr("Установить дату"), QStringLiteral("SetDate")).Call([this] {
        // The Date property is a date-time; startOfDay sends midnight of the picked day.
        Driver()->Date = dtpDate->date().startOfDay();
        Driver()->SetDate();
    });
    form.RowButton("btnConfirmDate", KassioTest::tr("Подтвердить дату"), QStringLiteral("ConfirmDate")).Call([this] {
        Driver()->Date = dtpDate->date().startOfDay();
        Driver()->ConfirmDate();
    });

    form.Group(KassioTest::tr("Время"));
    dtpTime = new QTimeEdit(QTime::currentTime(), form.Parent());
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    dtpTime->setToolTip(QStringLiteral("Time"));
    form.Add(dtpTime);
    form.RowButton("btnCurrentTime", KassioTest::tr("Текущее время")).Click([this] {
        dtpTime->setTime(QTime::currentTime());
    });
    form.RowButton("btnSetTime", KassioTest::tr("Установить время"), QStringLiteral("SetTime")).Call([this] {
        // The Time property is also a date-time; the picked time is paired with the computer's
        // current date.
        Driver()->Time = QDateTime(QDate::currentDate(), dtpTime->time());
        Driver()->SetTime();
    });

    form.Group(KassioTest::tr("Текущие дата и время"));
    lblClock = new QLabel(form.Parent());
    lblClock->setObjectName(QStringLiteral("lblClock"));
    form.Add(lblClock);
    form.RowButton("btnSetCurrentDateTime", KassioTest::tr("Установить текущие дату и время"), QStringLiteral("SetDate"))
        .Call([this] { SetCurrentDateTime(); });

    auto *timer = new QTimer(this);
    const auto tick = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        lblClock->setText(DateLocale().toString(now.date(), QLocale::ShortFormat) + QStringLiteral("  ")
                          + DateLocale().toString(now.time(), QLocale::LongFormat));
    };
    connect(timer, &QTimer::timeout, this, tick);
    // One tick at once fills the label, which would otherwise stay empty until the first timeout a
    // second later.
    tick();
    // The timer is a child of the page, so it is deleted along with the page.
    timer->start(1000);
}

// The date is taken once and the time after the two date calls. When the
// day turned between the two (a set made at midnight), the register would
// keep yesterday's date with today's time: the date is then set again.
void TfmDateTime::SetCurrentDateTime()
{
    TDriver &d = *Driver();
    // At most two passes run; the loop ends after the second even if the dates differ again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDate today = QDate::currentDate();
        d.Date = today.startOfDay();
        Check(d.SetDate());
        // Date is assigned again before ConfirmDate, so the confirmed day does not depend on what
        // SetDate leaves in the property.
        d.Date = today.startOfDay();
        Check(d.ConfirmDate());
        const QDateTime now = QDateTime::currentDateTime();
        d.Time = now;
        Check(d.SetTime());
        // If today is read at 23:59:59 on day D and now at 00:00:01 on day D+1, the dates differ
        // and the next pass sets D+1.
        if (now.date() == today)
            return;
    }
}
