#include "testbench/pages/print/PrintBuffer.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmPrintBuffer)

TfmPrintBuffer::TfmPrintBuffer(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Буфер"));
    TPageForm form(this);
    form.Fields();
    seLineNumber = form.Spin("seLineNumber", KassioTest::tr("Номер строки:"), 0, 65535, 0);
    seLineNumber->setToolTip(QStringLiteral("LineNumber"));
    // The combo's index is used directly as the format number, 0, 1 or 2, and it starts at 2.
    cbPrintBufferFormat = form.Combo("cbPrintBufferFormat", KassioTest::tr("Формат строки:"),
                                     {KassioTest::tr("Без изменений"), KassioTest::tr("Только текст"),
                                      KassioTest::tr("Все символы")},
                                     2);
    cbPrintBufferFormat->setToolTip(QStringLiteral("PrintBufferFormat"));

    form.Buttons(3);
    form.Button("btnReadPrintBufferLineNumber", KassioTest::tr("Получить количество строк"),
                QStringLiteral("ReadPrintBufferLineNumber"))
        .Call([this] {
            Memo->clear();
            TDriver *driver = Driver();
            Check(driver->ReadPrintBufferLineNumber());
            // One ReadPrintBufferLineNumber call gives both counts: the lines in the buffer and
            // the lines printed.
            Memo->appendPlainText(QStringLiteral("%1 : %2")
                                      .arg(KassioTest::tr("Количество строк в буфере печати"))
                                      .arg(driver->PrintBufferLineNumber));
            Memo->appendPlainText(
                QStringLiteral("%1 : %2").arg(KassioTest::tr("Количество напечатаных строк")).arg(driver->LineNumber));
        });
    form.Button("btnClearPrintBuffer", KassioTest::tr("Очистить буфер печати"), QStringLiteral("ClearPrintBuffer"))
        .Call([] { Check(Driver()->ClearPrintBuffer()); });
    form.Button("btnReadPrintBufferLine", KassioTest::tr("Получить строку по номеру"), QStringLiteral("ReadPrintBufferLine"))
        .Call([this] {
            Memo->clear();
            TDriver *driver = Driver();
            driver->LineNumber = seLineNumber->value();
            driver->PrintBufferFormat = cbPrintBufferFormat->currentIndex();
            Check(driver->ReadPrintBufferLine());
            Memo->appendPlainText(driver->StringForPrinting);
        });
    auto readAll = form.Button("btnReadPrintBuffer", KassioTest::tr("Получить весь буфер"));
    auto stop = form.Button("btnStop", KassioTest::tr("Прервать"));
    form.Button("btnClear", KassioTest::tr("Очистить")).Click([this] { Memo->clear(); });
    Memo = form.Memo();
    FStop = std::make_unique<TStopFlag>(this, stop);
    // The handler is attached only after Memo and FStop are set, since ReadWholeBuffer uses both.
    readAll.Call([this] { ReadWholeBuffer(); });
}

// The destructor is defined here, where TStopFlag is a complete type, as the unique_ptr's deleter
// needs; the header only declares that type.
TfmPrintBuffer::~TfmPrintBuffer() = default;

void TfmPrintBuffer::ReadWholeBuffer()
{
    FStop->Run([this] {
        Memo->clear();
        TDriver *driver = Driver();
        // The format is set once, so every line of one whole read uses the same format.
        driver->PrintBufferFormat = cbPrintBufferFormat->currentIndex();
        Check(driver->ReadPrintBufferLineNumber());
        const int count = driver->PrintBufferLineNumber;
        for (int k = 0; k < count; ++k) {
            driver->LineNumber = k;
            Check(driver->ReadPrintBufferLine());
            Memo->appendPlainText(QStringLiteral("%1: %2").arg(k, 3, 10, QLatin1Char('0')).arg(driver->StringForPrinting));
            // When Turn returns false the loop ends, and the memo keeps the lines read so far.
            if (!FStop->Turn())
                return;
        }
    });
}
