#pragma once
// TfmSDCard "SD-карта": a firmware or loader file written to the register's
// memory card block by block, and the card formatted.

#include "testbench/shell/Page.h"

#include <memory>

class QLabel;
class QProgressBar;
class TStopFlag;

class TfmSDCard : public TPage
{
    Q_OBJECT
public:
    explicit TfmSDCard(QWidget *parent = nullptr);
    ~TfmSDCard() override;

    // The card write (file type 0 loader, 1 firmware).
    void WriteFile(const QString &fileName, int fileType);

private:
    QProgressBar *pbProgress;
    QLabel *lblProgress;
    QLabel *lblResult;
    std::unique_ptr<TStopFlag> FStop;
};

// Card file types and their sizes.
inline constexpr int LoaderFileType = 0;
inline constexpr int FirmwareFileType = 1;
inline constexpr int MinLoaderSize = 0x7000;    // 28672
inline constexpr int MinFirmwareSize = 0x78000; // 491520
// The file's bytes when its size fits its type; otherwise EKassioError with
// a message that says what is wrong. A loader as large as a firmware image
// is a firmware image, and the other way round.
QByteArray ReadCardFile(const QString &fileName, int fileType);
