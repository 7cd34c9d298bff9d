#pragma once
// TfmFNData "Данные": the documents in the fiscal drive. A range of them is
// listed by a worker (number, date, type, sum, fiscal sign) while the page
// shows how far it got and can stop it; a document is shown as text, printed,
// read as TLV in hex, and hex typed in the memo goes to the drive as TLV.

#include "testbench/shell/Page.h"

#include <QDateTime>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class TNotifyThread;

struct TDocumentRec
{
    quint32 DocNumber = 0;
    QDateTime DocDate;
    int DocType = 0;
    int CheckType = 0;
    qint64 DocSum = 0; // Currency
    int SessionNumber = 0;
    QString DocFS;
    bool HasOFDTicket = false;
};

class TfmFNData : public TPage
{
    Q_OBJECT
public:
    explicit TfmFNData(QWidget *parent = nullptr);
    ~TfmFNData() override;

    bool Reading() const { return FReading; }
    // The list as read so far (a copy, safe while the worker runs).
    std::vector<TDocumentRec> Documents() const;

private:
    // The document of edtDocumentNumber as text, with or without tag numbers.
    void ReadTLVDoc();
    void SendDocumentRequest();
    // The document printed; the memo gets its text.
    void PrintDocument();
    void SendTLV(bool Operation);
    void SaveMemo();

    void UpdateDocuments();
    void ReadDocuments(TNotifyThread *Thread);
    void ReadingFinished();
    void UpdateReadingState();
    // Rows for the records the view does not show yet.
    void AddDocumentRows();
    void SelectDocument();

    QLineEdit *edtDocumentNumber;
    QCheckBox *chbShowTag;
    QPushButton *btnUpdateDocuments;
    QLabel *lblDocs;
    QTreeWidget *lvDocuments;
    QPlainTextEdit *Memo;
    QTimer *FTimer;

    mutable QMutex FLock;
    std::vector<TDocumentRec> FDocuments; // guarded by FLock while the worker runs
    quint32 FFirstNumber = 0;
    quint32 FLastNumber = 0;
    std::atomic<quint32> FReadNumber = 0; // the number just read, 0 before the first
    std::atomic<bool> FStop = false;
    bool FReading = false;
    int FResultCode = 0;
    QString FResultText;
    std::unique_ptr<TNotifyThread> FThread;
    bool FStartFocused = false;
};
