#pragma once
// Paper handling the barcode pages share: the cut after a print and the
// black rule across the print head that shows its full width.

class QByteArray;
class QLineEdit;
class QWidget;
class TDriver;

namespace BarcodeSteps {

// 2D data are loaded in blocks of this size; the register holds this many.
inline constexpr int BlockSize = 64;
inline constexpr int BlockCount = 256;
// Bytes of a line of the register's extended graphics memory (320 dots).
inline constexpr int GraphicsLineBytes = 40;

// Feeds 10 lines on the receipt ribbon and cuts (partially).
void Cut(TDriver *driver);
// One dot line as wide as font 1 prints, ten times.
void RuleByLine(TDriver *driver);
// The same drawn from the graphics memory: its lines 1..10 are overwritten
// with full lines and printed.
void RuleByGraphics(TDriver *driver);
// "Открыть файл" of the 2D pages: reads the chosen file whole into 'data'
// and shows its length in 'status'; nothing changes when none is chosen.
void OpenDataFile(QWidget *page, QByteArray &data, QLineEdit *status);
// A pause between commands, for printers that need it after a print.
void Pause(int ms = 100);

} // namespace BarcodeSteps
