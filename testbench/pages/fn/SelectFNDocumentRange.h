#pragma once
// TfmSelectFNDocumentRange "Выберите диапазон документов": the first and the
// last document number of a listing, both within 1..last.

#include <QDialog>

class QSpinBox;

class TfmSelectFNDocumentRange : public QDialog
{
    Q_OBJECT
public:
    TfmSelectFNDocumentRange(QWidget *parent, quint32 last);

    quint32 First() const;
    quint32 Last() const;

private:
    QSpinBox *udFirstDocumentNumber;
    QSpinBox *udLastDocumentNumber;
};

// Asks for the range; true only for OK. first and last get the two numbers
// in every case.
bool QuerySelectFNDocumentRange(QWidget *parent, quint32 &first, quint32 &last);
