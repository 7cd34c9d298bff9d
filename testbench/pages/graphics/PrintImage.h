#pragma once
// TfmPrintImage "Изображение": a picture opened by the page, turned black and
// white by one of two conversions, packed into dot lines and loaded into the
// register's graphics memory line by line, in blocks, in one command or into
// the 512 buffer; then a range of graphics lines printed.

#include "testbench/shell/Page.h"

#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TKassio;
class TStopFlag;
struct TPrintBoxes;

class TfmPrintImage : public TPage
{
    Q_OBJECT
public:
    explicit TfmPrintImage(QWidget *parent = nullptr);
    ~TfmPrintImage() override;

    const QImage &Picture() const { return FPicture; }

private:
    void OpenPicture();
    void Monochrome1();
    void Monochrome2();
    void SetPicture(QImage picture);
    // Row y packed for the selected buffer: full (40 or 64 bytes) or trimmed
    // to the picture's width.
    QByteArray Line(int y, bool trimmed) const;
    QByteArray Lines(int from, int count) const; // full 40-byte lines
    int BufferLineBytes() const;

    void LoadByLines();
    void LoadExtended();
    void LoadBlocks();
    void LoadOneCommand();
    void LoadGraphics512();
    // Runs a load with the progress bar shown and "Прервать" on; step does
    // one call's worth and returns false when the load ends.
    void RunLoad(int total, const std::function<bool()> &step);
    void Progress(int done);
    void DrawScaled(int (TKassio::*method)());

    QImage FPicture;
    QLabel *lblImageSize;
    QLabel *pnlImage;
    QComboBox *cbGraphBufferType;
    QProgressBar *ProgressBar;
    QSpinBox *seFirstLineNumber;
    QSpinBox *seLastLineNumber;
    QSpinBox *edtVertScale;
    QSpinBox *edtHorizScale;
    std::unique_ptr<TPrintBoxes> FBoxes;
    std::unique_ptr<TStopFlag> FStop;
};
