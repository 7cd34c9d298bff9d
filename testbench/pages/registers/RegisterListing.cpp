/*
 * TListingPage is the base for register listing pages. RunListing clears the memo, writes a
 * heading and runs a body that appends one line per register through AddLine. After each register
 * the body calls NextRegister, which processes events and throws EListingStopped once Stop was
 * pressed; Failed throws it with the driver's error. RunListing catches it and writes its text as
 * the last line.
 */
#include "testbench/pages/registers/RegisterListing.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/ReportMemo.h"
#include "testbench/shell/Translation.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int, 27> CountRegisters = {4228, 4229, 4230, 4243, 4256, 4269, 4282, 4283, 4285,
                                                4287, 4289, 4291, 4292, 4293, 4306, 4319, 4332, 4345,
                                                4346, 4348, 4350, 4352, 4354, 4355, 4357, 4359, 4361};


} // namespace

bool IsCountRegister(int number)
{
    // A linear search over the 27 listed numbers.
    return std::find(CountRegisters.begin(), CountRegisters.end(), number) != CountRegisters.end();
}

qint64 PairTotal(int low, int high)
{
    // high is taken as a signed 16-bit word and low as unsigned: high 1 and low 2 give 65538,
    // while high 65535 and low 0 give -65536.
    return static_cast<qint64>(static_cast<qint16>(static_cast<quint16>(high))) * 65536
           + static_cast<quint16>(low);
}

TListingPage::TListingPage(QWidget *parent)
    : TPage(parent)
{
}

void TListingPage::AddMemo(TPageForm &form) { Memo = form.Memo(TPageForm::TMemoPlace::Beside); }

void TListingPage::AddStopButton(TPageForm &form)
{
    btnStop = form.Button("btnStop", KassioTest::tr("Прервать")).Click([this] { FStop = true; });
    // Stop starts disabled; EnableButtons then enables it exactly when the other buttons are
    // disabled.
    btnStop->setEnabled(false);
}

void TListingPage::EnableButtons(bool Value)
{
    TPage::EnableButtons(Value);
    if (btnStop)
        btnStop->setEnabled(!Value);
}

void TListingPage::AddLine(const QString &line) { TReportLines(Memo).Add(line); }

void TListingPage::NextRegister()
{
    QCoreApplication::processEvents();
    // Processing events first lets a click on Stop set FStop before the check.
    if (FStop)
        throw EListingStopped(KassioTest::tr("<Прервано пользователем>"));
}

void TListingPage::Failed()
{
    TDriver &d = *Driver();
    throw EListingStopped(
        KassioTest::tr("<Прервано в результате ошибки: %1 %2>").arg(d.ResultCode).arg(d.ResultCodeDescription));
}

void TListingPage::RunListing(const QString &heading, const std::function<void()> &body)
{
    // FStop is reset so a stop from an earlier listing does not end this one.
    FStop = false;
    Memo->clear();
    AddLine(QString());
    AddLine(heading);
    AddLine(QLatin1Char(' ') + QString(54, QLatin1Char('-')));
    try {
        // The first NextRegister processes events once before the body starts.
        NextRegister();
        body();
    } catch (const EListingStopped &stopped) {
        AddLine(stopped.Text());
    }
    // The cursor goes back to the heading both after a full listing and after a stop.
    Memo->moveCursor(QTextCursor::Start);
}
