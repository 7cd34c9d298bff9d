#pragma once
// TfmDump "Дамп": the dump viewer, 16 bytes a row under their offset, with
// saving and comparing to a reference file.

#include <QDialog>

class QTableWidget;

struct TDeviceRec {
    int Code = 0;
    QString Description;
};

class TfmDump : public QDialog
{
    Q_OBJECT
public:
    TfmDump(QWidget *parent, const QByteArray &dump, const TDeviceRec &device);

    QTableWidget *Grid() const { return FGrid; }
    void Save();
    void Compare();

private:
    QByteArray FDump;
    QTableWidget *FGrid;
};
