#pragma once
// The register's paper tape drawn as paper: one strip a print station, side
// by side, one dot of the print head a pixel. Text in its font's cell width
// (wide characters twice as wide), feeds as blank paper, cuts as a torn
// edge, document boundaries as marks across the strips, raster lines as
// dots, barcodes as the dots the register drew (a record without them as a
// box with its type and data) unless a picture for them is given. The same paper paints the tape window and writes PNG and PDF.

#include "emulator/DeviceCatalog.h"
#include "emulator/StateStore.h"
#include "emulator/model/Tape.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace tape {

using emu::model::Station;

struct Options {
    // The register's fonts (its model's); none: a 576-dot head with 48
    // characters a line.
    std::vector<emu::FontDef> fonts;
    // Only this station's strip; none: a strip for each station on the tape.
    std::optional<Station> station;
    // The caption above a strip; none: the station's Russian name, as the
    // register's own printout speaks ("Чековая лента").
    std::function<QString(Station)> caption;
    // The printed picture of a barcode; a null image keeps the box with its
    // type and data.
    std::function<QImage(const emu::model::TapeBarcode &)> barcodePicture;
};

// Characters a line of a font: print width by character width, 40 when the
// font reports no character width.
int charsPerLine(const emu::FontDef &font);

// The records from the beginning of the last 'count' documents on; the whole
// tape when it holds fewer documents (or count is 0 or less).
std::vector<emu::TapeLine> lastDocuments(const std::vector<emu::TapeLine> &lines, int count);

class Paper
{
public:
    explicit Paper(const std::vector<emu::TapeLine> &lines = {}, Options options = {});

    // In dots, the caption row and every strip.
    QSize size() const { return m_size; }
    const std::vector<Station> &stations() const { return m_stations; }
    // Left edge of a station's strip; -1 when it has none.
    int stripLeft(Station station) const;
    int stripWidth() const { return m_stripWidth; }

    // Where one record lies on the paper (nothing for a record not shown).
    std::optional<QRect> recordRect(qint64 id) const;

    // Paints, in paper coordinates, what lies within 'area'.
    void paint(QPainter &painter, const QRect &area) const;

private:
    struct Item {
        qint64 id = 0;
        int strip = 0;     // -1: across every strip
        QRect rect;
        emu::model::TapeRecord record;
        int font = 0;      // text: index into the fonts
        QStringList rows;  // text: the lines it wraps onto
        QImage picture;    // barcode: its printed picture, if one was given
    };
    struct Strip {
        Station station;
        int left = 0;
        int bottom = 0;    // where its paper ends
    };
    const emu::FontDef &font(int number, int *index) const;
    void paintItem(QPainter &painter, const Item &item) const;
    void paintText(QPainter &painter, const Item &item) const;
    void paintCut(QPainter &painter, const Item &item) const;

    Options m_options;
    std::vector<Station> m_stations;
    std::vector<Strip> m_strips;
    std::vector<Item> m_items;
    QSize m_size;
    int m_stripWidth = 0;
};

// Whether the paper fits one picture (toImage, PNG).
bool fitsOneImage(const Paper &paper);
// The whole paper as a picture; a null image when it is too large for one
// (error says so).
QImage toImage(const Paper &paper, QString *error = nullptr);
// PNG for a name ending in .png, PDF (pages of 30 cm of tape) for one
// ending in .pdf. False with the reason in error.
bool writePaper(const Paper &paper, const QString &fileName, QString *error);

// The fonts of the register in a state file (its model's); none when the
// file holds no register of a known model.
std::vector<emu::FontDef> fontsOf(emu::StateStore &store);

} // namespace tape
