#pragma once
// The register's paper tape as typed records: text, raster lines, barcodes,
// feeds, cuts and document boundaries. The state file keeps each record as a
// row (TapeLine: station, kind, text, font and the rest as JSON); these are
// the conversions both ways and the one-line form kassio-emulator prints.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <variant>
#include <vector>

namespace emu {

// One row of the tape as the state file keeps it. 'kind' is "text", "wide",
// "raster", "barcode", "feed", "cut" or "boundary"; a feed keeps its line
// count and a cut "full" or "partial" in 'text'.
struct TapeLine {
    qint64 id = 0;
    QString station;   // "receipt", "journal", "slip", "slipcheck"
    QString kind;
    QString text;
    int font = 0;
    QJsonObject data;  // what the kind needs beyond the columns above
};

namespace model {

// The four print stations: receipt ribbon, journal ribbon, slip document
// and slip check.
enum class Station { Receipt, Journal, Slip, SlipCheck };

// A printed line. 'columns' is how many characters a line of its font holds
// (the font's print width divided by its character width), so the line can
// be drawn to scale; a wide line's characters take two columns each. 0 when
// not known (records of older files): take 40.
struct TapeText {
    Station station = Station::Receipt;
    int font = 1;
    bool wide = false;
    QString text;
    int columns = 0;
    bool operator==(const TapeText &) const = default;
};

// Raster lines of a picture: each line 'width' dots, packed eight to a byte,
// the first dot in the high bit; printed scaleX times wider and each line
// scaleY times.
struct TapeRaster {
    Station station = Station::Receipt;
    int width = 0;
    int scaleX = 1;
    int scaleY = 1;
    std::vector<QByteArray> lines;
    bool operator==(const TapeRaster &) const = default;
};

// A barcode: what was asked for and, when the register drew it, its dots as
// on paper ('width' dots a line, packed as TapeRaster's). A record without
// dots (older files) is shown as a box with its type and data.
struct TapeBarcode {
    Station station = Station::Receipt;
    int method = 0;             // how the register was asked to print it
    int type = 0;               // the symbology code of the call
    QString data;
    QJsonObject parameters;     // height, module width, alignment and the like
    int width = 0;
    std::vector<QByteArray> lines;
    bool operator==(const TapeBarcode &) const = default;
};

struct TapeFeed {
    Station station = Station::Receipt;
    int lines = 1;
    bool operator==(const TapeFeed &) const = default;
};

struct TapeCut {
    bool partial = false;
    bool operator==(const TapeCut &) const = default;
};

// Where a document begins or ends on the tape (a receipt, a report).
struct TapeBoundary {
    bool begin = true;
    QString document;
    bool operator==(const TapeBoundary &) const = default;
};

using TapeRecord = std::variant<TapeText, TapeRaster, TapeBarcode, TapeFeed, TapeCut, TapeBoundary>;

// One lambda per kind of record, for std::visit.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>; // clang before 17 does not deduce it for aggregates

QString stationName(Station s);
Station stationOf(const QString &name);   // "receipt" for a name it does not know

TapeLine toLine(const TapeRecord &record);
TapeRecord toRecord(const TapeLine &line);

// How kassio-emulator --tape shows a record: the text itself, blank lines for
// a feed, and a short marker line for the others ("[cut: partial]").
QStringList printedLines(const TapeRecord &record);

} // namespace model
} // namespace emu
