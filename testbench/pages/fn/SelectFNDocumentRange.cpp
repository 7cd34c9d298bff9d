/*
 * A modal dialog with two spin boxes for the first and last document number, both limited to
 * 1..last, where last is the count the caller passes in. Two valueChanged handlers keep the first
 * number no greater than the last. QuerySelectFNDocumentRange runs the dialog and returns both
 * numbers through the same reference it used to pass the count in.
 */
#include "testbench/pages/fn/SelectFNDocumentRange.h"

#include "testbench/shell/Translation.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

TfmSelectFNDocumentRange::TfmSelectFNDocumentRange(QWidget *parent, quint32 last)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmSelectFNDocumentRange"));
    setWindowTitle(KassioTest::tr("Выберите диапазон документов"));
    // A spin box holds an int: a drive past 2^31 documents is not to be met.
    const int top = static_cast<int>(std::min<quint32>(std::max<quint32>(last, 1), std::numeric_limits<int>::max()));
    auto *layout = new QVBoxLayout(this);
    // The label shows last as passed, before clamping, so a count of 0 reads as 0 while both boxes
    // still offer 1.
    auto *lblFNInfo = new QLabel(KassioTest::tr("В ФН доступно %1 документов").arg(last), this);
    lblFNInfo->setObjectName(QStringLiteral("lblFNInfo"));
    layout->addWidget(lblFNInfo);
    auto *lblSelect = new QLabel(KassioTest::tr("Выберите диапазон документов:"), this);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    layout->addWidget(lblSelect);
    auto *fields = new QFormLayout;
    udFirstDocumentNumber = new QSpinBox(this);
    udFirstDocumentNumber->setObjectName(QStringLiteral("udFirstDocumentNumber"));
    udFirstDocumentNumber->setRange(1, top);
    udFirstDocumentNumber->setValue(1);
    udLastDocumentNumber = new QSpinBox(this);
    udLastDocumentNumber->setObjectName(QStringLiteral("udLastDocumentNumber"));
    udLastDocumentNumber->setRange(1, top);
    udLastDocumentNumber->setValue(top);
    fields->addRow(KassioTest::tr("С:"), udFirstDocumentNumber);
    fields->addRow(KassioTest::tr("По:"), udLastDocumentNumber);
    layout->addLayout(fields);
    // Neither number may pass the other.
    connect(udFirstDocumentNumber, &QSpinBox::valueChanged, this, [this](int value) {
        if (value > udLastDocumentNumber->value())
            udFirstDocumentNumber->setValue(udLastDocumentNumber->value());
    });
    connect(udLastDocumentNumber, &QSpinBox::valueChanged, this, [this](int value) {
        if (value < udFirstDocumentNumber->value())
            udLastDocumentNumber->setValue(udFirstDocumentNumber->value());
    });
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(KassioTest::tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(KassioTest::tr("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The range starts at 1, so the int is never negative and the cast keeps its value.
quint32 TfmSelectFNDocumentRange::First() const { return static_cast<quint32>(udFirstDocumentNumber->value()); }
quint32 TfmSelectFNDocumentRange::Last() const { return static_cast<quint32>(udLastDocumentNumber->value()); }

bool QuerySelectFNDocumentRange(QWidget *parent, quint32 &first, quint32 &last)
{
    // last works as both input and output: on the way in it holds the number of documents.
    TfmSelectFNDocumentRange dialog(parent, last);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Both numbers are read even after Cancel, so the caller always gets whatever the boxes show.
    first = dialog.First();
    last = dialog.Last();
    return ok;
}
