/*
 * A modal viewer for a byte array: a read-only grid whose first column holds each row's offset and
 * whose next sixteen columns hold the bytes in hex. Buttons write the bytes to a file or compare
 * them with one. The constructor builds everything from a copy of the bytes kept in FDump, which
 * Save and Compare then use.
 */
#include "testbench/pages/firmware/Dump.h"

#include "common/FileDialog.h"
#include "driver/Helpers.h"
#include "testbench/shell/HandlerGuard.h"
#include "testbench/shell/MessageBoxes.h"
#include "testbench/shell/Translation.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfmDump::TfmDump(QWidget *parent, const QByteArray &dump, const TDeviceRec &device)
    : QDialog(parent)
    , FDump(dump)
{
    setObjectName(QStringLiteral("fmDump"));
    setWindowTitle(KassioTest::tr("Дамп"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(device.Description, this);
    caption->setObjectName(QStringLiteral("lblDevice"));
    layout->addWidget(caption);
    FGrid = new QTableWidget(this);
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->verticalHeader()->hide();
    // Rows round up and never fall below one. For example, 33 bytes give 3 rows, the last holding
    // a single byte, and an empty dump still gets one blank row.
    const int rows = std::max<qsizetype>(1, (dump.size() + 15) / 16);
    FGrid->setColumnCount(17);
    FGrid->setRowCount(rows);
    QStringList headers{QString()};
    for (int i = 0; i < 16; ++i)
        headers << QString::asprintf("%.2X", i);
    FGrid->setHorizontalHeaderLabels(headers);
    FGrid->setColumnWidth(0, 60);
    for (int c = 1; c <= 16; ++c)
        FGrid->setColumnWidth(c, 26);
    for (int r = 0; r < rows; ++r) {
        // Offsets are six hex digits, so row 2 is labelled 000020.
        FGrid->setItem(r, 0, new QTableWidgetItem(QString::asprintf("%.6X", r * 16)));
        for (int c = 0; c < 16; ++c) {
            const qsizetype i = qsizetype(r) * 16 + c;
            // Cells past the end of the dump stay blank. Each byte is cast to unsigned so a high
            // byte shows as two hex digits.
            FGrid->setItem(r, c + 1,
                           new QTableWidgetItem(i < dump.size() ? QString::asprintf("%.2X", static_cast<quint8>(dump[i]))
                                                                : QString()));
        }
    }
    layout->addWidget(FGrid);
    auto *buttons = new QHBoxLayout;
    auto *save = new QPushButton(KassioTest::tr("Сохранить"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    auto *compare = new QPushButton(KassioTest::tr("Сравнить с эталоном"), this);
    compare->setObjectName(QStringLiteral("btnCompare"));
    auto *close = new QPushButton(KassioTest::tr("Закрыть"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(save);
    buttons->addWidget(compare);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Both handlers go through Guarded because Save and Compare can throw.
    connect(save, &QPushButton::clicked, this, [this] { Guarded(this, [this] { Save(); }); });
    connect(compare, &QPushButton::clicked, this, [this] { Guarded(this, [this] { Compare(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(620, 420);
}

void TfmDump::Save()
{
    const QString name = ChooseFile(this, {true, {}, {}, {}, KassioTest::tr("Все файлы (*)"), {}});
    if (name.isEmpty())
        return;
    QFile file(name);
    // A file that cannot be opened and one written only in part both raise the error, with the
    // file's own error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(FDump) != FDump.size())
        throw EKassioError(KassioTest::tr("Файл %1 не записан: %2").arg(name, file.errorString()));
}

void TfmDump::Compare()
{
    const QString name = ChooseFile(this, {false, KassioTest::tr("Выбрать эталонный файл"), {}, {}, KassioTest::tr("Все файлы (*)"), {}});
    if (name.isEmpty())
        return;
    // The whole reference file must equal the dump byte for byte; one extra byte at the end
    // already makes it differ.
    const bool same = ReadFileData(name) == FDump;
    ShowMessage(this, TMessageKind::Information, ApplicationTitle(),
                same ? KassioTest::tr("Прошивка совпадает с эталонной.") : KassioTest::tr("Прошивка не совпадает с эталонной."));
}
