#pragma once
// "Доп. типы оплаты": the modal dialogs of the extra payment sums,
// TfmExPayments2 (sums 5 to 16, for the receipt page) and TfmExPayments
// (sums 3 to 13). Each parses its edits when it is made and on "OK", keeps
// the values and stores the edit texts in the settings under its form name.
// A stored text that no longer parses does not stop anything: the field is
// marked with the message, and taking the sums over raises it until the
// field is corrected.

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;

class TExPaymentsDialog : public QDialog
{
    Q_OBJECT
public:
    ~TExPaymentsDialog() override;

    int First() const { return FFirst; }
    // The sums last accepted, first to last; raises the parse message of a
    // field that holds no amount.
    QList<qint64> Sums() const;
    QLineEdit *Field(int number) const;

protected:
    TExPaymentsDialog(const char *formName, int first, int last, QWidget *parent);

private:
    // Parses every edit; false (and the field marked) at the first failure.
    bool Parse(bool raise);

    int FFirst;
    QList<QLineEdit *> FEdits;
    QList<qint64> FSums;
    QString FError;
};

class TfmExPayments2 : public TExPaymentsDialog
{
    Q_OBJECT
public:
    explicit TfmExPayments2(QWidget *parent = nullptr)
        : TExPaymentsDialog("TfmExPayments2", 5, 16, parent)
    {
    }
};

class TfmExPayments : public TExPaymentsDialog
{
    Q_OBJECT
public:
    explicit TfmExPayments(QWidget *parent = nullptr)
        : TExPaymentsDialog("TfmExPayments", 3, 13, parent)
    {
    }
};
