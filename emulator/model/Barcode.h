#pragma once
// Barcodes as the register prints them: the symbol is built from the data
// (one- and two-dimensional symbologies), then drawn in print-head dots,
// every module 'module' dots wide, a linear code 'height' dots tall, each
// dot line packed eight dots to a byte with the first dot in the high bit
// (as TapeRaster keeps it).

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace emu::model {

enum class Symbology {
    Code128,
    Code39,
    Code93,
    Codabar,
    Itf,
    Itf14,
    UpcA,
    UpcE,
    Ean13,
    Ean8,
    Pdf417,
    QrCode,
    Aztec,
    DataMatrix,
};

bool isLinear(Symbology s);

// The symbol in modules: one bool a module, row by row; a linear code has
// one row.
struct SymbolMatrix {
    int width = 0;
    int height = 0;
    std::vector<bool> modules;
    bool dark(int x, int y) const { return modules[static_cast<std::size_t>(y) * width + x]; }
};

struct SymbolOptions {
    int eccLevel = -1;   // the symbology's own scale; -1 its default
};

// The symbol for the data; nothing when the symbology cannot carry it (a
// wrong length, characters it has no code for). 'data' is the text the
// symbol holds: characters beyond Latin-1 go as UTF-8 with its marker in
// the symbologies that have one.
std::optional<SymbolMatrix> encodeSymbol(Symbology symbology, const QString &data, const SymbolOptions &options = {});
// The same for raw bytes (2D data loaded in blocks): text when they are
// UTF-8, otherwise byte for byte.
std::optional<SymbolMatrix> encodeSymbol(Symbology symbology, const QByteArray &data, const SymbolOptions &options = {});

struct DotPicture {
    int width = 0;                  // dots a line
    std::vector<QByteArray> lines;  // (width + 7) / 8 bytes each, first dot in the high bit
};

// Draws the symbol with a quiet zone around it: a module is moduleWidth
// dots wide and moduleHeight dots tall (a linear code's one row is
// moduleHeight dots tall). The picture is at most maxWidth dots wide: the
// quiet zone beside the symbol narrows to fit; nothing when the symbol
// itself is wider.
std::optional<DotPicture> drawSymbol(const SymbolMatrix &symbol, int moduleWidth, int moduleHeight, int maxWidth);

} // namespace emu::model
