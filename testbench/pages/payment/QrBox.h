#pragma once
// A box that shows one QR code: the text is encoded once (zxing-cpp, the
// input encoding its own choice, the default error correction, a quiet zone
// of two modules) and the modules are drawn whenever the box paints, so the
// code stays on screen when the window is covered, restored or resized.

#include <QString>
#include <QWidget>

#include <vector>

class TQrBox : public QWidget
{
    Q_OBJECT
public:
    explicit TQrBox(QWidget *parent = nullptr);

    // Encodes text and shows it; false (and nothing shown) when the encoder
    // refuses it.
    bool SetText(const QString &text);
    void Clear();
    const QString &Text() const { return FText; }
    // Modules a side, the quiet zone included; 0 when none is shown.
    int Size() const { return FSize; }
    bool Module(int row, int column) const { return FModules[std::size_t(row) * std::size_t(FSize) + std::size_t(column)]; }

    // The QR modules of text with the quiet zone, row by row; empty when the
    // encoder refuses it.
    static std::vector<bool> Encode(const QString &text, int *size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FText;
    int FSize = 0;
    std::vector<bool> FModules;
};
