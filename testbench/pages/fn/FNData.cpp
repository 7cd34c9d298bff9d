/*
 * Lists the fiscal drive's documents and works on one of them at a time. The buttons read a
 * document as text or as TLV hex, print it, ask for its TLV header, and send hex typed in the memo
 * to the drive as TLV. UpdateDocuments starts a worker thread that runs ReadDocuments: it appends
 * records to FDocuments under FLock and sets FReadNumber. Meanwhile a 100 ms timer on the page
 * moves the new records into rows and updates the progress label. When the worker ends,
 * ReadingFinished stops the timer, adds the last rows, reports any error and selects the first
 * row, and a selected row is read through SelectDocument.
 */
#include "testbench/pages/fn/FNData.h"

#include "common/FileDialog.h"
#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/pages/fn/FnCodes.h"
#include "testbench/pages/fn/SelectFNDocumentRange.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/NotifyThread.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

KASSIO_PAGE_FACTORY(TfmFNData)

namespace {

// These four type codes are the only ones whose sum is taken from Summ1 and shown in the list;
// every other type keeps a sum of 0 and shows a dash.
bool IsReceiptType(int DocType)
{
    return DocType == 3 || DocType == 4 || DocType == 31 || DocType == 41;
}

// How often the list and the reading state catch up with the worker; rows
// go in a batch at a time so that the window never waits on a long list.
constexpr int RefreshMs = 100;

} // namespace

// Builds the number field and the button columns through TPageForm. It then takes the memo out of
// the page layout and puts it, with the document list, into a horizontal splitter that fills the
// rest of the page.
TfmFNData::TfmFNData(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Данные"));
    TPageForm form(this);
    form.Fields();
    // This is the field SendToDriver passes to the driver's DocumentNumber and ShowFromDriver
    // fills from it; it takes at most 10 digits.
    edtDocumentNumber = form.Edit("edtDocumentNumber", KassioTest::tr("№Док."), QStringLiteral("0"))
                            .Digits(10)
                            .BindsUnsigned(&TKassio::DocumentNumber, "DocumentNumber");
    // Narrow: the two columns of buttons beside it take the page's width.
    edtDocumentNumber->setMaximumWidth(90);

    form.Buttons(4);
    form.Button("btnReadTLVDoc", KassioTest::tr("Прочитать фиск. документ"), QStringLiteral("FNGetDocumentAsString"))
        .Call([this] { ReadTLVDoc(); });
    form.Button("btnPrintText", KassioTest::tr("Прочитать и распечатать ФД"), QStringLiteral("FNPrintDocument"))
        .Call([this] {
            Memo->clear();
            SendToDriver({edtDocumentNumber});
            PrintDocument();
        });
    form.Button("btnReadLastDocument", KassioTest::tr("Прочитать последний документ"), QStringLiteral("FNGetStatus"))
        .Call([this] {
            // The status leaves the last document's number in DocumentNumber. ShowFromDriver
            // copies it into the field before ReadTLVDoc sends the field back.
            Check(Driver()->FNGetStatus());
            ShowFromDriver({edtDocumentNumber});
            ReadTLVDoc();
        });
    form.Button("btnReadAndPrintLastDocument", KassioTest::tr("Распечатать последний документ"), QStringLiteral("FNPrintDocument"))
        .Call([this] {
            Memo->clear();
            Check(Driver()->FNGetStatus());
            // The number the status gave stays in DocumentNumber.
            PrintDocument();
        });
    form.Button("btnFNRequestFiscalDocumentTLV", KassioTest::tr("Запросить фиск. документ в TLV "),
                QStringLiteral("FNRequestFiscalDocumentTLV"))
        .Call([this] { SendDocumentRequest(); });
    form.Button("btnReadFiscalDocumentTLV", KassioTest::tr("Прочитать весь фиск. док. в TLV"),
                QStringLiteral("FNReadFiscalDocumentTLV"))
        .Call([this] {
            Memo->clear();
            TDriver *driver = Driver();
            SendToDriver({edtDocumentNumber});
            QString text;
            // Reads block after block until the driver returns 8 or gives an empty block, and
            // appends each block in hex followed by a space. Any other result goes to Check.
            for (;;) {
                const int result = driver->FNReadFiscalDocumentTLV();
                if (result == 8) // no more data
                    break;
                Check(result);
                const QByteArray block = driver->TLVData;
                if (block.isEmpty())
                    break;
                text += StrToHex(block) + QLatin1Char(' ');
            }
            Memo->setPlainText(text);
        });
    form.Button("btnFNSendTLV", KassioTest::tr("Передать данные TLV"), QStringLiteral("FNSendTLV")).Call([this] {
        SendTLV(false);
    });
    form.Button("btnFNSendTLVOperation", KassioTest::tr("ПередатьTLV прив. к операции"), QStringLiteral("FNSendTLVOperation"))
        .Call([this] { SendTLV(true); });

    // The list of documents beside the text area, a splitter between them.
    Memo = form.Memo(TPageForm::TMemoPlace::Below);
    // Left editable, because SendTLV takes the hex it sends from the memo's text.
    Memo->setReadOnly(false);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // An Ignored vertical policy lets the splitter give the memo less height than its size hint,
    // instead of the memo stretching the page.
    Memo->setSizePolicy(Memo->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    auto *pageLayout = static_cast<QVBoxLayout *>(layout());
    // Taken out of the page layout here and reparented into the splitter's right pane further
    // down.
    pageLayout->removeWidget(Memo);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter"));
    // Neither pane can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);

    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    lblDocs = new QLabel(KassioTest::tr("Документы ФН:"), left);
    lblDocs->setObjectName(QStringLiteral("lblDocs"));
    leftLayout->addWidget(lblDocs);
    lvDocuments = new QTreeWidget(left);
    lvDocuments->setObjectName(QStringLiteral("lvDocuments"));
    lvDocuments->setRootIsDecorated(false);
    lvDocuments->setUniformRowHeights(true);
    lvDocuments->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDocuments->setSelectionMode(QAbstractItemView::SingleSelection);
    lvDocuments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvDocuments->setHeaderLabels({KassioTest::tr("№"), KassioTest::tr("Дата"), KassioTest::tr("Тип"),
                                  KassioTest::tr("Сумма"), KassioTest::tr("ФП")});
    // Widths of the first four columns; the fifth column, the fiscal sign, stretches over what is
    // left.
    const int widths[] = {45, 115, 130, 70};
    for (int i = 0; i < 4; ++i)
        lvDocuments->setColumnWidth(i, widths[i]);
    lvDocuments->header()->setStretchLastSection(true);
    lvDocuments->setSizePolicy(lvDocuments->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    leftLayout->addWidget(lvDocuments, 1);
    btnUpdateDocuments = new QPushButton(KassioTest::tr("Обновить список"), left);
    btnUpdateDocuments->setObjectName(QStringLiteral("btnUpdateDocuments"));
    btnUpdateDocuments->setProperty("kassioStopButton", true);
    leftLayout->addWidget(btnUpdateDocuments);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    // The text area's caption, and how documents are shown in it.
    auto *memoHeader = new QHBoxLayout;
    auto *memoLabel = new QLabel(KassioTest::tr("Данные TLV (HEX):"), right);
    memoLabel->setBuddy(Memo);
    memoHeader->addWidget(memoLabel);
    memoHeader->addStretch(1);
    chbShowTag = new QCheckBox(KassioTest::tr("Показ. номера тегов"), right);
    chbShowTag->setObjectName(QStringLiteral("chbShowTag"));
    chbShowTag->setChecked(true);
    // Bound to ShowTagNumber, which ReadTLVDoc and PrintDocument send before they ask for the
    // document's text.
    BindChecked(chbShowTag, &TKassio::ShowTagNumber);
    memoHeader->addWidget(chbShowTag);
    rightLayout->addLayout(memoHeader);
    Memo->setParent(right);
    rightLayout->addWidget(Memo, 1);
    auto *btnSave = new QPushButton(KassioTest::tr("Сохранить в файл..."), right);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    rightLayout->addWidget(btnSave);
    // Equal factors split any extra width between the list and the memo.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    pageLayout->addWidget(splitter, 1);

    connect(btnUpdateDocuments, &QPushButton::clicked, this, [this] { UpdateDocuments(); });
    OnClick(btnSave, [this] { SaveMemo(); });
    // While a read runs, selection changes start no read, so the page does not call the driver the
    // worker is using. ReadingFinished clears FReading before it selects the first row, so that
    // selection does read a document.
    connect(lvDocuments, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FReading)
            SelectDocument();
    });

    // UpdateDocuments starts the timer and ReadingFinished stops it. Each tick adds the rows read
    // since the last tick and refreshes the progress label.
    FTimer = new QTimer(this);
    FTimer->setInterval(RefreshMs);
    connect(FTimer, &QTimer::timeout, this, [this] {
        AddDocumentRows();
        UpdateReadingState();
    });
}

// Sets FStop first, which the worker checks only between documents, and then releases the thread
// object.
TfmFNData::~TfmFNData()
{
    FStop = true;
    FThread.reset();
}

// Copies the list under FLock, so the caller's vector is not touched by the worker's later
// push_back calls.
std::vector<TDocumentRec> TfmFNData::Documents() const
{
    QMutexLocker lock(&FLock);
    return FDocuments;
}

void TfmFNData::ReadTLVDoc()
{
    Memo->clear();
    TDriver *driver = Driver();
    // Reset to 0 on each read because the driver keeps the value, and the registration page sets
    // it to 1 before the same call.
    driver->RequestDocumentType = 0;
    SendToDriver({chbShowTag, edtDocumentNumber});
    // A document the drive cannot give shows nothing: the result panel
    // tells why, and no text of an earlier document is left standing.
    Check(driver->FNGetDocumentAsString());
    Memo->setPlainText(driver->StringForPrinting);
}

void TfmFNData::PrintDocument()
{
    TDriver *driver = Driver();
    driver->RequestDocumentType = 0;
    SendToDriver({chbShowTag});
    // Only a successful print puts the text in the memo. The result is not passed to Check, so a
    // failure raises nothing here.
    if (driver->FNPrintDocument() == 0)
        Memo->setPlainText(driver->StringForPrinting);
}

void TfmFNData::SendDocumentRequest()
{
    Memo->clear();
    TDriver *driver = Driver();
    SendToDriver({edtDocumentNumber});
    Check(driver->FNRequestFiscalDocumentTLV());
    // Shows the two outputs of the request: the document's type and its data length.
    Memo->appendPlainText(QStringLiteral("%1: %2").arg(KassioTest::tr("Тип документа")).arg(driver->DocumentType));
    Memo->appendPlainText(QStringLiteral("%1: %2").arg(KassioTest::tr("Длина док-та")).arg(driver->DataLength));
}

void TfmFNData::SendTLV(bool Operation)
{
    // All of the text or nothing: a typo is named, not cut off silently.
    const QByteArray data = HexTextToBytes(Memo->toPlainText(), KassioTest::tr("Данные TLV (HEX):"));
    // Text that yields no bytes is refused before anything is sent.
    if (data.isEmpty())
        throw EKassioError(KassioTest::tr("Нет данных TLV для передачи"));
    TDriver *driver = Driver();
    driver->TLVData = data;
    Check(Operation ? driver->FNSendTLVOperation() : driver->FNSendTLV());
}

void TfmFNData::SaveMemo()
{
    TFileDialogRequest request;
    request.save = true;
    // The default name comes from the number field; for example, number 15 gives Doc15.hex.
    request.fileName = QStringLiteral("Doc") + edtDocumentNumber->text() + QStringLiteral(".hex");
    request.filter = KassioTest::tr("Hex files (*.hex);;Все файлы (*)");
    request.defaultSuffix = QStringLiteral("hex");
    const QString name = ChooseFile(this, request);
    // An empty name means the dialog was cancelled, so nothing is written.
    if (name.isEmpty())
        return;
    QString error;
    // The memo is written line by line, split at each newline.
    if (!WriteTextLines(name, Memo->toPlainText().split(QLatin1Char('\n')), error))
        throw EKassioError(KassioTest::tr("Файл %1 не записан: %2").arg(name, error));
}

// The same button starts and stops a read. While a read runs, a click only sets FStop and disables
// the button until ReadingFinished. Otherwise the click asks the drive for the last number, lets
// the user pick a range, and starts the worker on it.
void TfmFNData::UpdateDocuments()
{
    if (FReading) {
        // The worker ends before its next document.
        FStop = true;
        btnUpdateDocuments->setEnabled(false);
        return;
    }
    quint32 last = 0;
    RunFrame([&last] {
        TDriver *driver = Driver();
        Check(driver->FNGetStatus());
        last = static_cast<quint32>(driver->DocumentNumber);
    });
    // last stays 0 either when the status call failed or when the drive reports no documents. Only
    // the second case, with a driver present and result 0, gets the message.
    if (last == 0) {
        if (!DriverExists() || Driver()->ResultCode != 0)
            return;
        ShowMessage(this, TMessageKind::Information, ApplicationTitle(), KassioTest::tr("В ФН нет документов"));
        return;
    }
    quint32 first = 1;
    if (!QuerySelectFNDocumentRange(this, first, last))
        return;

    // The view and FDocuments are cleared together, because AddDocumentRows counts rows already
    // shown to find the new records.
    lvDocuments->clear();
    {
        QMutexLocker lock(&FLock);
        FDocuments.clear();
    }
    FFirstNumber = first;
    FLastNumber = last;
    FReadNumber = 0;
    FStop = false;
    FResultCode = 0;
    FResultText.clear();
    // When this is true, ReadingFinished gives focus back to the button.
    FStartFocused = HoldFocusAside(btnUpdateDocuments, this);
    FReading = true;
    UpdateReadingState();
    // The previous thread object is released before a new one takes its place.
    FThread.reset();
    FThread = TNotifyThread::CreateThread([this](TNotifyThread *thread) { ReadDocuments(thread); }, this);
    FThread->Resume();
    FTimer->start();
}

// Runs on the worker thread. For each number from FFirstNumber to FLastNumber, FNFindDocument
// fills the driver's outputs, which are copied into a record, appended under FLock, and counted in
// FReadNumber. A failing find stores its code and text and ends the loop, so the list keeps the
// documents before the failure.
void TfmFNData::ReadDocuments(TNotifyThread *Thread)
{
    TDriver *driver = Driver();
    for (quint32 number = FFirstNumber; number <= FLastNumber && !FStop; ++number) {
        driver->DocumentNumber = static_cast<int>(number);
        if (driver->FNFindDocument() != 0) {
            FResultCode = driver->ResultCode;
            FResultText = driver->ResultCodeDescription;
            break;
        }
        TDocumentRec rec;
        rec.DocNumber = number;
        // The drive gives the date and the time as two separate outputs; they are joined into one
        // value.
        rec.DocDate = QDateTime(driver->Date.date(), driver->Time.time());
        rec.DocType = driver->DocumentType;
        rec.CheckType = driver->OperationType;
        rec.DocSum = IsReceiptType(rec.DocType) ? driver->Summ1 : 0;
        rec.SessionNumber = driver->SessionNumber;
        rec.DocFS = driver->FiscalSignAsString;
        rec.HasOFDTicket = driver->OFDTicketReceived;
        {
            QMutexLocker lock(&FLock);
            FDocuments.push_back(std::move(rec));
        }
        FReadNumber = number;
        if (number == FLastNumber) // the counter would wrap at the top of the range
            break;
    }
    // Reached whether the loop ended at the top of the range, on FStop, or on a failed find.
    Thread->Synchronize([this] { ReadingFinished(); });
}

// Clears FReading before the last rows are added and the first row is selected, so that selection
// reads the first document through SelectDocument.
void TfmFNData::ReadingFinished()
{
    FTimer->stop();
    FReading = false;
    // Cleared here as well, so a stop asked at the end of a read does not carry over to the next
    // start.
    FStop = false;
    AddDocumentRows();
    UpdateReadingState();
    if (FStartFocused)
        btnUpdateDocuments->setFocus(Qt::OtherFocusReason);
    // A failed read ends the list where it failed; the documents read are
    // shown, and so is why it ended.
    if (FResultCode != 0)
        ShowMessage(this, TMessageKind::Warning, ApplicationTitle(),
                    KassioTest::tr("Ошибка %1: %2").arg(FResultCode).arg(FResultText));
    if (lvDocuments->topLevelItemCount() > 0)
        lvDocuments->setCurrentItem(lvDocuments->topLevelItem(0));
}

// During a read every button on the page is disabled except btnUpdateDocuments, which stays on as
// the stop button until a stop has been asked. The label shows progress: after document 12 of a
// range ending at 40 it reads "Чтение 12/40", and before the first document it reads "Чтение /40".
void TfmFNData::UpdateReadingState()
{
    const auto buttons = findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        b->setEnabled(b == btnUpdateDocuments ? !(FReading && FStop) : !FReading);
    if (FReading) {
        btnUpdateDocuments->setText(KassioTest::tr("Прервать"));
        const quint32 read = FReadNumber;
        lblDocs->setText(KassioTest::tr("Чтение ") + (read ? QString::number(read) : QString()) + QLatin1Char('/')
                         + QString::number(FLastNumber));
    } else {
        btnUpdateDocuments->setText(KassioTest::tr("Обновить список"));
        lblDocs->setText(KassioTest::tr("Документы ФН:"));
    }
}

// Counts the rows already in the view and, under the lock, copies only the records past that
// count. For example, 30 rows and 42 records copy records 30 to 41. Rows are built after the lock
// is released.
void TfmFNData::AddDocumentRows()
{
    std::vector<TDocumentRec> fresh;
    {
        QMutexLocker lock(&FLock);
        const auto shown = static_cast<std::size_t>(lvDocuments->topLevelItemCount());
        if (shown < FDocuments.size())
            fresh.assign(FDocuments.begin() + static_cast<std::ptrdiff_t>(shown), FDocuments.end());
    }
    if (fresh.empty())
        return;
    QList<QTreeWidgetItem *> rows;
    rows.reserve(static_cast<qsizetype>(fresh.size()));
    for (const TDocumentRec &d : fresh) {
        auto *item = new QTreeWidgetItem(QStringList{
            QString::number(d.DocNumber), d.DocDate.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
            FNDocumentTypeToStr(d.DocType, d.CheckType, d.SessionNumber),
            IsReceiptType(d.DocType) ? QString::number(static_cast<double>(d.DocSum) / 10000.0, 'f', 2)
                                     : QStringLiteral("-"),
            d.DocFS});
        // The number is kept as item data so that SelectDocument reads it without parsing the
        // column text.
        item->setData(0, Qt::UserRole, d.DocNumber);
        rows.append(item);
    }
    lvDocuments->addTopLevelItems(rows);
}

// Puts the selected row's number in the field and reads that document inside a frame; no selection
// does nothing.
void TfmFNData::SelectDocument()
{
    const QTreeWidgetItem *item = lvDocuments->currentItem();
    if (!item)
        return;
    edtDocumentNumber->setText(QString::number(item->data(0, Qt::UserRole).toUInt()));
    RunFrame([this] { ReadTLVDoc(); });
}
