/*
 * Lays out tape rows as a picture of paper strips and writes it as PNG or PDF. Paper's constructor
 * turns the rows into records, makes one strip per station (the chosen one, or each station used),
 * then stacks each record under the last one on its strip, a document boundary levelling all
 * strips. The resulting items keep their rectangles and wrapped rows, so painting only draws.
 * paint draws any area of the layout and serves both the single picture and the paged PDF;
 * lastDocuments trims rows beforehand and fontsOf reads the model's fonts from the state store.
 */
#include "tape/TapeRenderer.h"

#include "emulator/RegisterState.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>

namespace tape {
namespace {

using namespace emu::model;

constexpr int Margin = 16;           // paper beside the printable width
constexpr int StripGap = 24;
constexpr int CaptionHeight = 40;
constexpr int BoundaryHeight = 22;
constexpr int CutHeight = 40;
constexpr int ToothWidth = 12;       // of the torn edge
constexpr int BarcodeHeight = 80;    // a barcode that names no height
constexpr int BottomMargin = 24;
// One picture may take this many dots; beyond it PNG asks for fewer documents.
constexpr qint64 MaxImageDots = 120'000'000;
// A PDF page: this many dots of tape (at the print head's 203 dpi).
constexpr int PdfPageDots = 2400;
// The PDF's resolution equals the print head's, so a dot of the layout prints at its size on
// paper: 203 dots make 25.4 mm.
constexpr int DotsPerInch = 203;

const QColor Background(200, 200, 200);
const QColor PaperColor(Qt::white);
const QColor Ink(Qt::black);
const QColor MarkColor(30, 90, 200);

// Used when the model lists no fonts or when no print width is known; its print width then sets
// the strip width.
const emu::FontDef DefaultFont{1, 576, 12, 24};

// A line is the character height plus a sixth for spacing: 24 gives 28; a height of 0 or less is
// taken as 24, giving 28 as well.
int lineHeight(const emu::FontDef &f)
{
    const int h = f.charHeight > 0 ? f.charHeight : 24;
    return h + h / 6;
}

// The text's lines at 'perLine' characters each.
QStringList wrap(const QString &text, int perLine)
{
    // An empty source line still gives one blank row; a longer one is cut into chunks of perLine,
    // the last shorter: "abcdefg" at 3 gives "abc", "def", "g". perLine must be at least 1 or the
    // loop does not advance, which the callers keep.
    QStringList rows;
    for (const QString &line : text.split(u'\n')) {
        if (line.isEmpty())
            rows << QString();
        for (qsizetype at = 0; at < line.size(); at += perLine)
            rows << line.mid(at, perLine);
    }
    return rows;
}

QFont monospace(const emu::FontDef &f)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // The pixel size is four fifths of the character height, at least 6: 24 gives 19. The
    // character width is fitted later by scaling horizontally in paintText.
    font.setPixelSize(std::max(6, (f.charHeight > 0 ? f.charHeight : 24) * 4 / 5));
    return font;
}

// The teeth of a torn edge along y, pointing down (or up).
QPainterPath teeth(int left, int width, int y, bool down)
{
    // A zigzag of teeth ToothWidth wide with tips half a tooth off the line; the last tooth is
    // clipped at the right edge, and the closed path fills as a strip of paper-coloured teeth.
    QPainterPath path;
    path.moveTo(left, y);
    for (int x = left; x < left + width; x += ToothWidth) {
        path.lineTo(std::min(x + ToothWidth / 2, left + width), down ? y + ToothWidth / 2 : y - ToothWidth / 2);
        path.lineTo(std::min(x + ToothWidth, left + width), y);
    }
    path.closeSubpath();
    return path;
}

// Dot lines packed first dot in the high bit as a picture, one dot a pixel.
QImage dotImage(int width, const std::vector<QByteArray> &lines)
{
    // At least 1×1 dot, so an empty raster still gives a valid image; fill(0) sets every dot to
    // colour index 0, the paper.
    QImage dots(std::max(1, width), std::max<int>(1, static_cast<int>(lines.size())), QImage::Format_Mono);
    dots.setColorTable({PaperColor.rgb(), Ink.rgb()});
    dots.fill(0);
    for (int y = 0; y < static_cast<int>(lines.size()); ++y) {
        const QByteArray &line = lines[static_cast<std::size_t>(y)];
        // Format_Mono keeps the first dot in the high bit, as the records do, so bytes copy
        // directly; at most bytesPerLine are copied, a short line leaving the rest blank and a
        // long one cut off.
        std::copy_n(line.constData(), std::min<qsizetype>(line.size(), dots.bytesPerLine()), dots.scanLine(y));
    }
    return dots;
}

// Characters a line of a text record: what the register recorded with it,
// else its font's.
int columnsOf(const TapeText &t, const emu::FontDef &f)
{
    return t.columns > 0 ? t.columns : charsPerLine(f);
}

QString stationCaption(Station station)
{
    switch (station) {
    case Station::Journal: return QStringLiteral("Контрольная лента");
    case Station::Slip: return QStringLiteral("Подкладной документ");
    case Station::SlipCheck: return QStringLiteral("Слип-чек");
    case Station::Receipt: break;
    }
    // Receipt, and any value outside the enum, gets the receipt ribbon's caption.
    return QStringLiteral("Чековая лента");
}

} // namespace

// 576 dots of 12-dot characters give 48 characters a line; a font with no character width gives
// 40, and the result is never below 1.
int charsPerLine(const emu::FontDef &font)
{
    return font.charWidth > 0 ? std::max(1, font.printWidth / font.charWidth) : 40;
}

// Walks back through the rows counting document beginnings (a boundary without a flag counts as
// one) and returns from the count-th last beginning to the end; it.base() points past that row, so
// std::prev includes the boundary itself. With count 0 or less, or fewer beginnings than count,
// all rows are returned.
std::vector<emu::TapeLine> lastDocuments(const std::vector<emu::TapeLine> &lines, int count)
{
    if (count <= 0)
        return lines;
    int found = 0;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->kind != u"boundary" || !it->data.value(QStringLiteral("begin")).toBool(true))
            continue;
        if (++found == count)
            return {std::prev(it.base()), lines.end()};
    }
    return lines;
}

Paper::Paper(const std::vector<emu::TapeLine> &lines, Options options) : m_options(std::move(options))
{
    std::vector<TapeRecord> records;
    records.reserve(lines.size());
    for (const emu::TapeLine &l : lines)
        records.push_back(toRecord(l));

    // The strips: the chosen station, or each station something was printed on.
    const auto stationOfRecord = [](const TapeRecord &r) -> std::optional<Station> {
        return std::visit(Overloaded{[](const TapeText &t) { return std::optional(t.station); },
                                     [](const TapeRaster &t) { return std::optional(t.station); },
                                     [](const TapeBarcode &t) { return std::optional(t.station); },
                                     [](const TapeFeed &t) { return std::optional(t.station); },
                                     [](const TapeCut &) { return std::optional(Station::Receipt); },
                                     [](const TapeBoundary &) { return std::optional<Station>(); }},
                          r);
    };
    // A chosen station gets its strip even if nothing was printed on it; records of other stations
    // then find no strip and are skipped.
    if (m_options.station) {
        m_stations = {*m_options.station};
    } else {
        for (Station s : {Station::Receipt, Station::Journal, Station::Slip, Station::SlipCheck})
            if (std::any_of(records.begin(), records.end(), [&](const TapeRecord &r) { return stationOfRecord(r) == s; }))
                m_stations.push_back(s);
        // An empty tape still gets the receipt strip, which keeps m_strips.front() and back()
        // valid below.
        if (m_stations.empty())
            m_stations = {Station::Receipt};
    }

    // Every strip is as wide as the widest print width among the model's fonts, with a margin on
    // each side.
    int printWidth = 0;
    for (const emu::FontDef &f : m_options.fonts)
        printWidth = std::max(printWidth, f.printWidth);
    if (printWidth <= 0)
        printWidth = DefaultFont.printWidth;
    m_stripWidth = printWidth + 2 * Margin;
    // Strips sit left to right with a gap before each: for a print width of 576 a strip is 608
    // wide, and the second starts at 24 + 632 = 656.
    for (std::size_t i = 0; i < m_stations.size(); ++i)
        m_strips.push_back({m_stations[i], StripGap + static_cast<int>(i) * (m_stripWidth + StripGap), CaptionHeight});

    const auto stripOf = [&](std::optional<Station> s) {
        for (std::size_t i = 0; i < m_strips.size(); ++i)
            if (s && m_strips[i].station == *s)
                return static_cast<int>(i);
        return -1;
    };
    // Stacks an item under its strip's current bottom, indented by the margin, and moves the
    // bottom down by its height; the pointer into m_items is only used before the next item is
    // added.
    const auto place = [&](std::size_t index, int strip, int width, int height) {
        Strip &s = m_strips[strip];
        m_items.push_back({lines[index].id, strip, QRect(s.left + Margin, s.bottom, width, height), records[index], 0, {}, {}});
        s.bottom += height;
        return &m_items.back();
    };

    for (std::size_t i = 0; i < records.size(); ++i) {
        const TapeRecord &record = records[i];
        // The boundary goes below the lowest strip and spans from the first strip's left to the
        // last strip's right; every strip's bottom then moves below it, so the next document
        // starts level on all strips.
        if (const auto *b = std::get_if<TapeBoundary>(&record)) {
            // A document begins and ends at the same height on every strip.
            int y = 0;
            for (const Strip &s : m_strips)
                y = std::max(y, s.bottom);
            const int left = m_strips.front().left;
            const int right = m_strips.back().left + m_stripWidth;
            m_items.push_back({lines[i].id, -1, QRect(left, y, right - left, BoundaryHeight), *b, 0, {}, {}});
            for (Strip &s : m_strips)
                s.bottom = y + BoundaryHeight;
            continue;
        }
        const int strip = stripOf(stationOfRecord(record));
        if (strip < 0)
            continue;
        std::visit(Overloaded{
                       [&](const TapeText &t) {
                           int index = 0;
                           const emu::FontDef &f = font(t.font, &index);
                           // A wide line holds half the characters: 48 columns give 24, never
                           // fewer than 1.
                           const int perLine = t.wide ? std::max(1, columnsOf(t, f) / 2) : columnsOf(t, f);
                           const QStringList rows = wrap(t.text, perLine);
                           // The height is one line height per wrapped row; empty text still makes
                           // one blank row, since splitting it gives one empty line.
                           Item *item = place(i, strip, printWidth, lineHeight(f) * static_cast<int>(rows.size()));
                           item->font = index;
                           item->rows = rows;
                       },
                       [&](const TapeRaster &r) {
                           // A raster's width is its dots times scaleX, capped at the print width,
                           // and its height its lines times scaleY: 100 lines at scaleY 2 take
                           // 200.
                           place(i, strip, std::min(printWidth, r.width * std::max(1, r.scaleX)),
                                 static_cast<int>(r.lines.size()) * std::max(1, r.scaleY));
                       },
                       [&](const TapeBarcode &b) {
                           // A picture from the caller's callback comes first, then the register's
                           // dots; with neither, a box is drawn with the barcode's own height, 80
                           // if it names none, clamped to 20..400. The 8 added leaves the 4-dot
                           // margins paintItem keeps above and below.
                           QImage picture = m_options.barcodePicture ? m_options.barcodePicture(b) : QImage();
                           // The dots the register drew, as they came out on paper.
                           if (picture.isNull() && !b.lines.empty())
                               picture = dotImage(b.width, b.lines);
                           const int height = !picture.isNull() ? picture.height()
                                                                : std::clamp(b.parameters.value(QStringLiteral("height")).toInt(BarcodeHeight), 20, 400);
                           place(i, strip, printWidth, height + 8)->picture = std::move(picture);
                       },
                       [&](const TapeFeed &f) { place(i, strip, printWidth, f.lines * lineHeight(font(1, nullptr))); },
                       [&](const TapeCut &) { place(i, strip, printWidth, CutHeight); },
                       [](const TapeBoundary &) {},
                   },
                   record);
    }

    // The layout is as tall as the lowest strip plus the bottom margin, and as wide as all strips
    // with a gap after the last.
    int bottom = CaptionHeight;
    for (const Strip &s : m_strips)
        bottom = std::max(bottom, s.bottom);
    m_size = QSize(m_strips.back().left + m_stripWidth + StripGap, bottom + BottomMargin);
}

// Returns the font with that number, or the model's first font when none has it, and writes its
// index in the model's list; with no fonts at all it returns DefaultFont and index 0, which
// paintText treats the same way.
const emu::FontDef &Paper::font(int number, int *index) const
{
    const auto &fonts = m_options.fonts;
    auto it = std::find_if(fonts.begin(), fonts.end(), [&](const emu::FontDef &f) { return f.number == number; });
    // A font the model lacks prints in its first.
    if (it == fonts.end())
        it = fonts.begin();
    if (index)
        *index = static_cast<int>(it - fonts.begin());
    return it == fonts.end() ? DefaultFont : *it;
}

// -1 when the station has no strip in this layout.
int Paper::stripLeft(Station station) const
{
    for (const Strip &s : m_strips)
        if (s.station == station)
            return s.left;
    return -1;
}

// Boundaries have rectangles too; a record skipped for having no strip has none and gives nullopt.
std::optional<QRect> Paper::recordRect(qint64 id) const
{
    for (const Item &item : m_items)
        if (item.id == id)
            return item.rect;
    return std::nullopt;
}

// Draws each strip's caption and its paper, from just under the caption to 8 dots below its last
// item, clipped to the area; only items meeting the area are painted, so each PDF page draws just
// the items on it.
void Paper::paint(QPainter &painter, const QRect &area) const
{
    painter.save();
    painter.fillRect(area, Background);
    QFont captionFont = painter.font();
    captionFont.setPixelSize(16);
    for (const Strip &s : m_strips) {
        painter.setPen(Ink);
        painter.setFont(captionFont);
        painter.drawText(QRect(s.left, 0, m_stripWidth, CaptionHeight - 8), Qt::AlignCenter,
                         m_options.caption ? m_options.caption(s.station) : stationCaption(s.station));
        painter.fillRect(QRect(s.left, CaptionHeight - 8, m_stripWidth, s.bottom - CaptionHeight + 16) & area, PaperColor);
    }
    for (const Item &item : m_items)
        if (item.rect.intersects(area))
            paintItem(painter, item);
    painter.restore();
}

void Paper::paintItem(QPainter &painter, const Item &item) const
{
    std::visit(Overloaded{
                   [&](const TapeText &) { paintText(painter, item); },
                   [&](const TapeRaster &r) {
                       const QImage dots = dotImage(r.width, r.lines);
                       // The source rectangle is the item's width divided by scaleX, so the draw
                       // stretches dots scaleX times across and from the raster's lines to lines ×
                       // scaleY down; dots beyond the capped width are left out.
                       painter.drawImage(item.rect, dots, QRect(0, 0, item.rect.width() / std::max(1, r.scaleX), dots.height()));
                   },
                   [&](const TapeBarcode &b) {
                       // The box is inset a sixth of the line width on each side and 4 dots top
                       // and bottom.
                       const QRect box = item.rect.adjusted(item.rect.width() / 6, 4, -item.rect.width() / 6, -4);
                       if (!item.picture.isNull()) {
                           // Where the register put it across the line: centred, left or right.
                           const int alignment = b.parameters.value(QStringLiteral("alignment")).toInt();
                           // Alignment 1 puts the picture at the left, 2 at the right, anything
                           // else centres it.
                           const int x = alignment == 1   ? item.rect.left()
                                         : alignment == 2 ? item.rect.right() + 1 - item.picture.width()
                                                          : item.rect.center().x() - item.picture.width() / 2;
                           painter.drawImage(QPoint(x, box.top()), item.picture);
                           return;
                       }
                       painter.setPen(QPen(Ink, 2, Qt::DashLine));
                       painter.setBrush(Qt::NoBrush);
                       painter.drawRect(box);
                       QFont f = painter.font();
                       f.setPixelSize(16);
                       painter.setFont(f);
                       painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap,
                                        QStringLiteral("barcode %1\n%2").arg(b.type).arg(b.data));
                   },
                   [&](const TapeFeed &) {},
                   [&](const TapeCut &) { paintCut(painter, item); },
                   [&](const TapeBoundary &b) {
                       // A dashed line runs across each strip at the boundary's mid-height; the
                       // label is set right-aligned in each strip on a paper-coloured patch, so
                       // the line does not run through the text.
                       const int y = item.rect.center().y();
                       painter.setPen(QPen(MarkColor, 1, Qt::DashLine));
                       for (const Strip &s : m_strips)
                           painter.drawLine(s.left, y, s.left + m_stripWidth, y);
                       QFont f = painter.font();
                       f.setPixelSize(12);
                       painter.setFont(f);
                       painter.setPen(MarkColor);
                       const QString mark = (b.begin ? QStringLiteral("\u25BC ") : QStringLiteral("\u25B2 ")) + b.document;
                       for (const Strip &s : m_strips) {
                           const QRect label(s.left + Margin, item.rect.top(), m_stripWidth - 2 * Margin, item.rect.height());
                           const QRect used = painter.boundingRect(label, Qt::AlignRight | Qt::AlignVCenter, mark);
                           painter.fillRect(used.adjusted(-4, 0, 0, 0), PaperColor);
                           painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, mark);
                       }
                   },
               },
               item.record);
}

void Paper::paintText(QPainter &painter, const Item &item) const
{
    const auto &t = std::get<TapeText>(item.record);
    // item.font is the index font() gave at layout time; with no model fonts DefaultFont stands
    // in, matching that index 0.
    const emu::FontDef &f = m_options.fonts.empty() ? DefaultFont : m_options.fonts[static_cast<std::size_t>(item.font)];
    const QFont qfont = monospace(f);
    painter.setFont(qfont);
    painter.setPen(Ink);
    // Each character fills its cell: the print width shared by the line's
    // characters, twice that for wide ones.
    const double cell = double(f.printWidth) / columnsOf(t, f) * (t.wide ? 2 : 1);
    const QFontMetricsF metrics(qfont);
    const double advance = metrics.horizontalAdvance(u'0');
    const double scaleX = advance > 0 ? cell / advance : 1.0;
    const int height = lineHeight(f);
    for (int row = 0; row < item.rows.size(); ++row) {
        painter.save();
        // Each row's baseline is placed so the text sits centred in its line height: the row's top
        // plus half of the height plus ascent minus descent.
        painter.translate(item.rect.left(), item.rect.top() + row * height + (height + metrics.ascent() - metrics.descent()) / 2);
        painter.scale(scaleX, 1.0);
        painter.drawText(QPointF(0, 0), item.rows[row]);
        painter.restore();
    }
}

void Paper::paintCut(QPainter &painter, const Item &item) const
{
    const auto &c = std::get<TapeCut>(item.record);
    const Strip &s = m_strips[static_cast<std::size_t>(item.strip)];
    // The gap is inset two thirds of a tooth from each edge of the item: 8 dots for 12-dot teeth.
    const int top = item.rect.top() + ToothWidth * 2 / 3;
    const int bottom = item.rect.bottom() - ToothWidth * 2 / 3;
    // The paper parts here: background between two torn edges. A partial cut
    // keeps a bridge of paper in the middle.
    painter.fillRect(QRect(s.left, top, m_stripWidth, bottom - top), Background);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PaperColor);
    painter.drawPath(teeth(s.left, m_stripWidth, top, true));
    painter.drawPath(teeth(s.left, m_stripWidth, bottom, false));
    if (c.partial)
        painter.fillRect(QRect(s.left + m_stripWidth * 2 / 5, top, m_stripWidth / 5, bottom - top + 1), PaperColor);
    painter.setBrush(Qt::NoBrush);
}

bool fitsOneImage(const Paper &paper)
{
    // The product is taken in 64 bits, so a long tape cannot overflow int before the comparison.
    return qint64(paper.size().width()) * paper.size().height() <= MaxImageDots;
}

QImage toImage(const Paper &paper, QString *error)
{
    const QSize size = paper.size();
    if (!fitsOneImage(paper)) {
        if (error)
            *error = QStringLiteral("the tape is too long for one picture (%1 dots): take fewer documents or a PDF")
                         .arg(size.height());
        return {};
    }
    QImage image(size, QImage::Format_RGB32);
    // A picture that cannot be allocated comes back null, which is refused here rather than
    // painted.
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("not enough memory for a picture of %1x%2 dots").arg(size.width()).arg(size.height());
        return {};
    }
    QPainter painter(&image);
    paper.paint(painter, image.rect());
    return image;
}

bool writePaper(const Paper &paper, const QString &fileName, QString *error)
{
    // The suffix is lowercased, so "TAPE.PNG" is accepted as well.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != u"png" && suffix != u"pdf") {
        *error = QStringLiteral("%1: the name must end in .png or .pdf").arg(fileName);
        return false;
    }
    if (suffix == u"pdf") {
        QPdfWriter pdf(fileName);
        pdf.setResolution(DotsPerInch);
        const QSize size = paper.size();
        // A page holds at most 2400 dots of tape, about 300 mm; a shorter tape gets one page
        // exactly its height.
        const int pageHeight = std::min(PdfPageDots, size.height());
        pdf.setPageSize(QPageSize(QSizeF(size.width() * 25.4 / DotsPerInch, pageHeight * 25.4 / DotsPerInch),
                                  QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF());
        QPainter painter;
        if (!painter.begin(&pdf)) {
            *error = QStringLiteral("cannot write %1").arg(fileName);
            return false;
        }
        // Each page shifts the layout up by its top and clips to its slice, so paint draws only
        // that slice; a new page starts only after the first, and the last page may be blank below
        // the tape's end.
        for (int top = 0; top < size.height(); top += pageHeight) {
            if (top > 0)
                pdf.newPage();
            const QRect page(0, top, size.width(), pageHeight);
            painter.save();
            painter.translate(0, -top);
            painter.setClipRect(page);
            paper.paint(painter, page);
            painter.restore();
        }
        // Ending the painter is where a PDF that cannot be written reports the failure.
        if (!painter.end()) {
            *error = QStringLiteral("cannot write %1").arg(fileName);
            return false;
        }
        return true;
    }
    const QImage image = toImage(paper, error);
    if (image.isNull())
        return false;
    // Mostly blank paper packs well at zlib's fastest level (quality 80),
    // at a fraction of the default's time.
    if (!image.save(fileName, "PNG", 80)) {
        *error = QStringLiteral("cannot write %1").arg(fileName);
        return false;
    }
    return true;
}

// Gives the fonts of the stored register's model, or an empty list when the store cannot be read,
// nothing is stored or the model is unknown; the read is committed whatever the load gave. An
// empty list makes Paper use DefaultFont.
std::vector<emu::FontDef> fontsOf(emu::StateStore &store)
{
    emu::RegisterState state;
    bool found = false;
    if (!store.beginRead())
        return {};
    const bool loaded = store.load(state, found);
    store.commit();
    const emu::ModelDef *model = loaded && found ? emu::findModel(state.modelId) : nullptr;
    return model ? model->fonts : std::vector<emu::FontDef>{};
}

} // namespace tape
