/*
 * Converts the register's typed tape records to and from the state file's rows, and turns a record
 * into the plain text lines shown for it. toLine maps each variant alternative to a TapeLine: the
 * station as a name, the kind as one of the strings below, and whatever the kind needs beyond the
 * text and font columns as JSON data. toRecord reads such a row back, taking an unknown station as
 * the receipt ribbon and an unknown kind as text. The dots of rasters and barcodes travel as one
 * base64 string per dot line. Every TapeLine made here has id 0.
 */
#include "emulator/model/Tape.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace emu::model {
namespace {

// These kind strings are what toRecord compares a row's kind with, so a row only reads back as the
// record it came from while both sides use the same strings.
const QString Text = QStringLiteral("text");
const QString Wide = QStringLiteral("wide");
const QString Raster = QStringLiteral("raster");
const QString Barcode = QStringLiteral("barcode");
const QString Feed = QStringLiteral("feed");
const QString Cut = QStringLiteral("cut");
const QString Boundary = QStringLiteral("boundary");

// Binary dot lines cannot go into JSON as they are, so each becomes a base64 string in Latin-1;
// linesOf undoes this line for line.
QJsonArray base64Lines(const std::vector<QByteArray> &lines)
{
    QJsonArray out;
    for (const QByteArray &l : lines)
        out.append(QString::fromLatin1(l.toBase64()));
    return out;
}

// A row without "lines" gives an empty array and so no dot lines; an entry that is not a string
// decodes to an empty line.
std::vector<QByteArray> linesOf(const QJsonObject &data)
{
    std::vector<QByteArray> out;
    for (const QJsonValue &v : data.value(QStringLiteral("lines")).toArray())
        out.push_back(QByteArray::fromBase64(v.toString().toLatin1()));
    return out;
}

} // namespace

// Receipt leaves the switch and takes the return below, which also covers any value outside the
// enum.
QString stationName(Station s)
{
    switch (s) {
    case Station::Journal: return QStringLiteral("journal");
    case Station::Slip: return QStringLiteral("slip");
    case Station::SlipCheck: return QStringLiteral("slipcheck");
    case Station::Receipt: break;
    }
    return QStringLiteral("receipt");
}

// Names match exactly and case-sensitively, so anything but the three names, "receipt" and an
// empty name included, becomes the receipt ribbon; this reverses stationName.
Station stationOf(const QString &name)
{
    if (name == u"journal")
        return Station::Journal;
    if (name == u"slip")
        return Station::Slip;
    if (name == u"slipcheck")
        return Station::SlipCheck;
    return Station::Receipt;
}

TapeLine toLine(const TapeRecord &record)
{
    return std::visit(
        Overloaded{
            [](const TapeText &t) {
                QJsonObject data;
                // The column count is written only when known; a row without it reads back through
                // toInt() as 0, so a record with 0 columns still round-trips.
                if (t.columns > 0)
                    data.insert(QStringLiteral("columns"), t.columns);
                // A wide line is told apart by its kind, not by a data field, and toRecord turns
                // "wide" back into the wide flag.
                return TapeLine{0, stationName(t.station), t.wide ? Wide : Text, t.text, t.font, data};
            },
            [](const TapeRaster &r) {
                QJsonObject data{{QStringLiteral("width"), r.width},
                                 {QStringLiteral("scaleX"), r.scaleX},
                                 {QStringLiteral("scaleY"), r.scaleY},
                                 {QStringLiteral("lines"), base64Lines(r.lines)}};
                return TapeLine{0, stationName(r.station), Raster, {}, 0, data};
            },
            [](const TapeBarcode &b) {
                QJsonObject data{{QStringLiteral("method"), b.method},
                                 {QStringLiteral("type"), b.type},
                                 {QStringLiteral("parameters"), b.parameters}};
                // Width and dots are written only when the register drew the barcode; a row
                // without them reads back with width 0 and no lines.
                if (!b.lines.empty()) {
                    data.insert(QStringLiteral("width"), b.width);
                    data.insert(QStringLiteral("lines"), base64Lines(b.lines));
                }
                return TapeLine{0, stationName(b.station), Barcode, b.data, 0, data};
            },
            [](const TapeFeed &f) { return TapeLine{0, stationName(f.station), Feed, QString::number(f.lines), 0, {}}; },
            [](const TapeCut &c) {
                // A cut carries no station, so its row always names the receipt ribbon.
                return TapeLine{0, stationName(Station::Receipt), Cut,
                                c.partial ? QStringLiteral("partial") : QStringLiteral("full"), 0, {}};
            },
            [](const TapeBoundary &b) {
                // The document's name goes in the text column and only the begin flag in data.
                return TapeLine{0, stationName(Station::Receipt), Boundary, b.document, 0,
                                QJsonObject{{QStringLiteral("begin"), b.begin}}};
            },
        },
        record);
}

TapeRecord toRecord(const TapeLine &line)
{
    const Station station = stationOf(line.station);
    // Kinds are tested in turn and whatever matches none of the five falls through to text at the
    // end.
    if (line.kind == Raster) {
        // Missing scale factors read as 1, so a row lacking them is printed unscaled rather than
        // at zero size.
        return TapeRaster{station, line.data.value(QStringLiteral("width")).toInt(),
                          line.data.value(QStringLiteral("scaleX")).toInt(1), line.data.value(QStringLiteral("scaleY")).toInt(1),
                          linesOf(line.data)};
    }
    if (line.kind == Barcode)
        return TapeBarcode{station, line.data.value(QStringLiteral("method")).toInt(),
                           line.data.value(QStringLiteral("type")).toInt(), line.text,
                           line.data.value(QStringLiteral("parameters")).toObject(),
                           line.data.value(QStringLiteral("width")).toInt(), linesOf(line.data)};
    if (line.kind == Feed)
        return TapeFeed{station, std::clamp(line.text.toInt(), 0, 255)};
    if (line.kind == Cut)
        return TapeCut{line.text == u"partial"};
    if (line.kind == Boundary)
        return TapeBoundary{line.data.value(QStringLiteral("begin")).toBool(true), line.text};
    // Text, and any kind an older file wrote ("image" and the like) as the
    // text it kept.
    return TapeText{station, line.font, line.kind == Wide, line.text, line.data.value(QStringLiteral("columns")).toInt()};
}

// Gives the lines a text view of the tape shows for a record: the text itself, one blank line per
// fed line, and one bracketed marker line for the other kinds.
QStringList printedLines(const TapeRecord &record)
{
    return std::visit(
        Overloaded{
            [](const TapeText &t) { return QStringList{t.text}; },
            [](const TapeRaster &r) {
                // A raster of 24 dot lines each 384 dots wide shows as "[raster: 24 lines of 384
                // dots]".
                return QStringList{QStringLiteral("[raster: %1 lines of %2 dots]").arg(r.lines.size()).arg(r.width)};
            },
            [](const TapeBarcode &b) { return QStringList{QStringLiteral("[barcode %1: %2]").arg(b.type).arg(b.data)}; },
            [](const TapeFeed &f) {
                QStringList blank;
                // A feed of 0 lines, or of a negative count, yields an empty list and so no line
                // at all.
                for (int i = 0; i < f.lines; ++i)
                    blank << QString();
                return blank;
            },
            [](const TapeCut &c) {
                return QStringList{c.partial ? QStringLiteral("[cut: partial]") : QStringLiteral("[cut: full]")};
            },
            [](const TapeBoundary &b) {
                // The marker shows the direction first, then the document's name: "[begin …]" or
                // "[end …]".
                return QStringList{QStringLiteral("[%1 %2]").arg(b.begin ? QStringLiteral("begin") : QStringLiteral("end"),
                                                                 b.document)};
            },
        },
        record);
}

} // namespace emu::model
