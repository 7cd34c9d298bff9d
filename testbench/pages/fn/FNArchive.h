#pragma once
// TfmFNArchive, "Архив ФН": the drive's archive of a document range read
// and saved by the driver into a file (binary .crpt or text .txt, optionally
// only receipts with the product code tag 1162), and the notifications of
// sale of marked goods unloaded into the notification archive file, each
// confirmed to the drive once the file is written. Both run with progress
// and stop on "Прервать".

#include "testbench/shell/Page.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class TDriver;
class TFNNotificationArchive;
class TStopFlag;

class TfmFNArchive : public TPage
{
    Q_OBJECT
public:
    explicit TfmFNArchive(QWidget *parent = nullptr);
    ~TfmFNArchive() override;

private:
    void UpdateForm();
    void ReadArchive();
    void SaveNotifications();
    // Reads the notifications the controls ask for into Archive; false when
    // there is nothing to unload.
    bool ReadNotifications(TFNNotificationArchive &Archive);
    void StartProgress(int Maximum);
    void StepProgress();

    QSpinBox *seFirstDocumentNumber;
    QSpinBox *seLastDocumentNumber;
    QCheckBox *chkIncludeMarkingOnly;
    QCheckBox *chkDownloadAll;
    QLineEdit *edtFirstNotification;
    QLineEdit *edtNotificationCount;
    QProgressBar *Progress;
    QLabel *lblPercent;
    std::unique_ptr<TStopFlag> FStop;
};

// "Arc_<FN serial>_<first>_<last>": a numeric serial as 16 digits, any
// other as it is with the characters a file name cannot hold replaced.
QString ArchiveFileName(const QString &SerialNumber, int First, int Last);
// The archive type the chosen name asks for (1 for ".txt", 0 for ".crpt"
// and any other) and the name with its extension, added only when missing.
struct TArchiveFile {
    QString FileName;
    int ArchiveType = 0;
};
TArchiveFile ArchiveFileOf(const QString &Chosen);
// Step * 100 / Total, rounded to the nearest, halves to the even one.
int PercentOf(qint64 Step, qint64 Total);
