/*
 * Helpers shared by the picture and line pages. TPrintBoxes builds the five print check boxes on a
 * form and later copies their states into the driver. ChoosePicture, ReadPicture and ShowPicture
 * pick, read and preview a bitmap. DrawLines and DrawLinesEx set the driver's line range from two
 * spin boxes just before its two print calls.
 */
#include "testbench/pages/graphics/PrintImageCommon.h"

#include "common/FileDialog.h"
#include "driver/Driver.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/Page.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>

TPrintBoxes TPrintBoxes::Add(TPageForm &form, bool delayedFirst)
{
    TPrintBoxes b;
    b.Receipt = form.Check("chbUseReceiptRibbon", KassioTest::tr("Чековая лента"), true);
    b.Journal = form.Check("chbUseJournalRibbon", KassioTest::tr("Контрольная лента"), true);
    b.Slip = form.Check("chbUseSlipDocument", KassioTest::tr("ПД"), true);
    // With delayedFirst the order is Чековая, Контрольная, ПД, Отложенная, Слип-чек; without it
    // Отложенная moves after Слип-чек. Either branch fills Delayed, so every box that Add returns
    // is set for Send.
    if (delayedFirst)
        b.Delayed = form.Check("chbDelayedPrint", KassioTest::tr("Отложенная печать"));
    b.SlipCheck = form.Check("chbUseSlipCheck", KassioTest::tr("Слип-чек"));
    if (!delayedFirst)
        b.Delayed = form.Check("chbDelayedPrint", KassioTest::tr("Отложенная печать"));
    return b;
}

void TPrintBoxes::Send() const
{
    TDriver *d = Driver();
    d->UseReceiptRibbon = Receipt->isChecked();
    d->UseJournalRibbon = Journal->isChecked();
    d->UseSlipDocument = Slip->isChecked();
    d->DelayedPrint = Delayed->isChecked();
    d->UseSlipCheck = SlipCheck->isChecked();
}

QString ChoosePicture(QWidget *parent, const QString &fileName)
{
    TFileDialogRequest request;
    request.folder = QCoreApplication::applicationDirPath();
    request.fileName = fileName;
    request.filter = QStringLiteral("Bitmaps (*.bmp)");
    return ChooseFile(parent, request);
}

void ShowPicture(QLabel *preview, const QImage &picture)
{
    QPixmap pixmap = QPixmap::fromImage(picture);
    // Scales only down and keeps the aspect ratio: a 480x60 bitmap in a 240x120 preview becomes
    // 240x30, while a 100x50 one stays at its own size.
    if (pixmap.width() > preview->width() || pixmap.height() > preview->height())
        pixmap = pixmap.scaled(preview->size(), Qt::KeepAspectRatio);
    preview->setPixmap(pixmap);
}

QImage ReadPicture(const QString &fileName)
{
    QImageReader reader(fileName);
    QImage picture = reader.read();
    // A null image means the read failed; the reader's own error text goes into the message with
    // the file name.
    if (picture.isNull())
        throw EKassioError(KassioTest::tr("Ошибка загрузки изображения \"%1\": %2").arg(fileName, reader.errorString()));
    return picture;
}

void DrawLines(QSpinBox *first, QSpinBox *last)
{
    TDriver *d = Driver();
    d->FirstLineNumber = first->value();
    d->LastLineNumber = last->value();
    TPage::Check(d->Draw());
}

void DrawLinesEx(const TPrintBoxes &boxes, QSpinBox *first, QSpinBox *last)
{
    // The boxes go to the driver before the range, so DrawEx works with the current ribbon and
    // delayed-print choices.
    boxes.Send();
    TDriver *d = Driver();
    d->FirstLineNumber = first->value();
    d->LastLineNumber = last->value();
    TPage::Check(d->DrawEx());
}

bool AskToContinue(QWidget *page)
{
    TDriver *d = Driver();
    const QString text = QStringLiteral("Error %1: %2\n\rContinue?").arg(d->ResultCode).arg(d->ResultCodeDescription);
    // Yes is the default button, so Enter answers that the load should go on.
    return ShowMessage(page, TMessageKind::Question, ApplicationTitle(), text, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::Yes)
        == QMessageBox::Yes;
}
