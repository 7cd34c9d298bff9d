/*
 * Page where the driver itself opens a bitmap file and loads it into the register, then prints a
 * range of graphics lines. Открыть only picks the file and shows a preview. Загрузить hands the
 * file name and the two check boxes to the driver, then copies the first and last line numbers it
 * reports into the print spin boxes, so Печать and Расширенная печать print what was just loaded.
 * The print boxes come from the shared helper and matter only to the extended print.
 */
#include "testbench/pages/graphics/PrintImage2.h"

#include "driver/Driver.h"
#include "testbench/pages/graphics/PrintImageCommon.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmPrintImage2)

TfmPrintImage2::TfmPrintImage2(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Изображение из файла"));
    TPageForm form(this);

    form.Group(KassioTest::tr("Изображение"));
    edtFileName = form.Edit("edtFileName", KassioTest::tr("Файл:")).MaxLength(4096).Hint(QStringLiteral("FileName"));
    form.RowButton("btnOpen", KassioTest::tr("Открыть")).Click([this] { OpenPicture(); });
    pnlImage = new QLabel(form.Parent());
    pnlImage->setObjectName(QStringLiteral("pnlImage"));
    // Small enough for the page to fit its tab beside the printing group.
    pnlImage->setFixedSize(240, 120);
    pnlImage->setFrameShape(QFrame::StyledPanel);
    pnlImage->setAlignment(Qt::AlignCenter);
    form.Add(pnlImage);
    chbCenterImage = form.Check("chbCenterImage", KassioTest::tr("Центрировать"), true);
    chbCenterImage->setToolTip(QStringLiteral("CenterImage"));
    chbShowProgress = form.Check("chbShowProgress", KassioTest::tr("Прогресс"));
    chbShowProgress->setToolTip(QStringLiteral("ShowProgress"));
    form.RowButton("btnLoadFromFile", KassioTest::tr("Загрузить из файла"), QStringLiteral("LoadImage"))
        .Call([this] { LoadFromFile(); });

    form.Group(KassioTest::tr("Печать"));
    // Line numbers run 0..65535; the defaults 1 and 200 give a range to print before any load has
    // set them.
    seFirstLineNumber = form.Spin("seFirstLineNumber", KassioTest::tr("Номер первой строки:"), 0, 65535, 1);
    seFirstLineNumber->setToolTip(QStringLiteral("FirstLineNumber"));
    seLastLineNumber = form.Spin("seLastLineNumber", KassioTest::tr("Номер последней строки:"), 0, 65535, 200);
    seLastLineNumber->setToolTip(QStringLiteral("LastLineNumber"));
    FBoxes = std::make_unique<TPrintBoxes>(TPrintBoxes::Add(form));
    // Plain print sends only the line range; the ribbon and delayed-print boxes reach the driver
    // only through DrawLinesEx.
    form.RowButton("btnDraw", KassioTest::tr("Печать"), QStringLiteral("Draw"))
        .Call([this] { DrawLines(seFirstLineNumber, seLastLineNumber); });
    form.RowButton("btnDrawEx", KassioTest::tr("Расширенная печать"), QStringLiteral("DrawEx"))
        .Call([this] { DrawLinesEx(*FBoxes, seFirstLineNumber, seLastLineNumber); });
}

TfmPrintImage2::~TfmPrintImage2() = default;

void TfmPrintImage2::OpenPicture()
{
    const QString fileName = ChoosePicture(this, edtFileName->text());
    if (fileName.isEmpty())
        return;
    // ReadPicture raises EKassioError on an unreadable file, so the file name field changes only
    // after the preview has the new picture.
    ShowPicture(pnlImage, ReadPicture(fileName));
    edtFileName->setText(fileName);
}

// The driver reads the file; where the picture went is shown even when the
// load failed part way.
void TfmPrintImage2::LoadFromFile()
{
    TDriver *d = Driver();
    d->LineNumber = 1;
    d->ShowProgress = chbShowProgress->isChecked();
    d->CenterImage = chbCenterImage->isChecked();
    d->FileName = edtFileName->text();
    const int result = d->LoadImage();
    seFirstLineNumber->setValue(d->FirstLineNumber);
    seLastLineNumber->setValue(d->LastLineNumber);
    Check(result);
}
