/*
 * Walks the documents of one shift in the driver's receipt database. Walk sends the session number
 * and shared inputs and runs the query. It then asks the driver for the next document until a
 * result is nonzero or the user presses "Прервать", handing each found document to a handler. The
 * print button feeds two lines after each document and finishes the tape once the walk ends. The
 * sums button clears the memo and appends receipt totals through AddSums. A walk ended by
 * NoMoreDocuments counts as complete, and that result is cleared.
 */
#include "testbench/pages/receiptdb/DBSession.h"

#include "driver/Driver.h"
#include "driver/ResultCodes.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

KASSIO_PAGE_FACTORY(TfmDBSession)

namespace {

// The names a receipt's type has on the tape.
QString ReceiptTypeName(int type)
{
    // Only types 1 to 4 have a name; the empty name for any other type makes AddSums skip that
    // document.
    switch (type) {
    case 1: return QStringLiteral("ПРИХОД");
    case 2: return QStringLiteral("РАСХОД");
    case 3: return QStringLiteral("ВОЗВРАТ ПРИХОДА");
    case 4: return QStringLiteral("ВОЗВРАТ РАСХОДА");
    default: return {};
    }
}

} // namespace

TfmDBSession::TfmDBSession(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Контрольная лента"));
    TPageForm form(this);
    form.Fields();
    FInputs.Add(form);
    edtSessionNumber = form.Edit("edtSessionNumber", KassioTest::tr("Номер смены:"), QStringLiteral("1"))
                           .Hint(QStringLiteral("SessionNumber"));
    TDBInputs::AddNote(form);
    form.Buttons();
    btnPrintSession = form.Button("btnPrintSession", KassioTest::tr("Распечатать контрольную ленту"),
                                  QStringLiteral("DBPrintNextDocument"))
                          .Call([this] {
                              Walk(btnPrintSession, &TKassio::DBPrintNextDocument,
                                   [] {
                                       TDriver *driver = Driver();
                                       // Each printed document is followed by a feed of two lines;
                                       // a nonzero feed result ends the walk.
                                       driver->StringQuantity = 2;
                                       return driver->FeedDocument();
                                   },
                                   true);
                          });
    btnSessionSums = form.Button("btnSessionSums", KassioTest::tr("Суммы чеков за смену"),
                                 QStringLiteral("DBGetNextDocument"))
                         .Call([this] {
                             // The memo is cleared before the walk, so the listing holds only this
                             // shift.
                             memReport->clear();
                             Walk(btnSessionSums, &TKassio::DBGetNextDocument,
                                  [this] {
                                      AddSums();
                                      // This handler always returns 0, so only the driver or the
                                      // stop button ends a sums walk.
                                      return 0;
                                  },
                                  false);
                         });
    FStop = std::make_unique<TStopFlag>(this, form.Button("btnStop", KassioTest::tr("Прервать")));
    memReport = form.Memo();
}

TfmDBSession::~TfmDBSession() = default;

void TfmDBSession::Walk(QPushButton *start, int (TKassio::*next)(), const std::function<int()> &handle, bool print)
{
    const int session = StrToInt(edtSessionNumber->text());
    TDriver *driver = Driver();
    driver->SessionNumber = session;
    FInputs.Send();
    // The query has to succeed before any next-document call is made.
    if (driver->DBQueryDocumentsInSession() != 0)
        return; // the panel shows why; there was no walk to speak of
    int count = 0;
    int result = 0;
    // The guard tells whether the page still exists after Run, during which the page could be
    // destroyed.
    const QPointer<TfmDBSession> self(this);
    FStop->Run(
        [&] {
            for (;;) {
                result = (driver->*next)();
                if (result == 0) {
                    ++count;
                    // A failed feed ends the walk as a failed document would.
                    result = handle();
                }
                // "Прервать" ends the walk after the document in hand.
                if (result != 0 || !FStop->Turn())
                    return;
            }
        },
        start);
    if (!self)
        return; // the page went while the walk waited
    // A result of 0 here means the user stopped after a good document, and NoMoreDocuments means
    // the shift ran out; both count as a walk without failure.
    const bool walkedToEnd = result == 0 || result == kassio::rc::NoMoreDocuments;
    if (result == kassio::rc::NoMoreDocuments)
        driver->ClearResult();
    if (print && count > 0) {
        // The tape is finished also after a failure, but the failure stays
        // what the panel shows.
        const int code = driver->ResultCode;
        // The code and description are kept so they can be put back after FinishDocument.
        const QString description = driver->ResultCodeDescription;
        driver->FinishDocument();
        if (code != 0) {
            driver->ResultCode = code;
            driver->ResultCodeDescription = description;
        }
    }
    // Only a walk that really found nothing says so; a failure is on the panel.
    if (count == 0 && walkedToEnd)
        ShowMessage(this, TMessageKind::Information, ApplicationTitle(), KassioTest::tr("Нет найденных документов"));
}

void TfmDBSession::AddSums()
{
    const TDriver *driver = Driver();
    const QString name = ReceiptTypeName(driver->DBDocType);
    if (name.isEmpty())
        return;
    // Each receipt takes four lines: shift and document number, date and time with the type name,
    // the total, and a blank separator.
    memReport->appendPlainText(QStringLiteral("СМЕНА %1/ФД %2").arg(driver->SessionNumber).arg(driver->DocumentNumber));
    memReport->appendPlainText(DBDateTimeText() + QStringLiteral("  КАССОВЫЙ ЧЕК/") + name);
    memReport->appendPlainText(QStringLiteral("ИТОГ =") + DBAmountText(driver->Summ1));
    memReport->appendPlainText(QString());
}
