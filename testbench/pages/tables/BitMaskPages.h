#pragma once
// Two pages that show a bit mask field of table 17 as check boxes:
// TfmPrintCheckAttributeParams "Печать реквизитов" (field 12) and
// TfmMinimizeEF "Минимизация ЭФ" (field 28).

#include "testbench/shell/Page.h"

#include <QList>

class QCheckBox;
class QLineEdit;

class TBitMaskPage : public TPage
{
    Q_OBJECT
public:
    struct TBit {
        int bit;
        const char *caption;
        const char *hint; // may be null
    };

protected:
    TBitMaskPage(QWidget *parent, int field, const QString &label, const QList<TBit> &bits);

private:
    quint32 BoxesValue() const;
    quint32 ShownMask() const;
    void ShowValue(quint32 value);
    void Read();
    void Write();

    int FField;
    // The field's bits that no box shows, as last read: writing keeps them.
    quint32 FHidden = 0;
    QLineEdit *edtValue = nullptr;
    QList<QCheckBox *> FBoxes;
};

class TfmPrintCheckAttributeParams : public TBitMaskPage
{
    Q_OBJECT
public:
    explicit TfmPrintCheckAttributeParams(QWidget *parent = nullptr);
};

class TfmMinimizeEF : public TBitMaskPage
{
    Q_OBJECT
public:
    explicit TfmMinimizeEF(QWidget *parent = nullptr);
};
