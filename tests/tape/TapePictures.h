#pragma once
// Looking at a drawn tape: where the ink is, and the fonts and records the
// tests print with.

#include "emulator/StateStore.h"
#include "emulator/model/Tape.h"
#include "tape/TapeRenderer.h"

#include <QImage>

namespace tapetest {

// An 80 mm head: 48, 24 and (no character width) 40 characters a line.
inline std::vector<emu::FontDef> Fonts()
{
    return {{1, 576, 12, 24}, {2, 576, 24, 45}, {7, 576, 0, 24}};
}

inline bool IsInk(QRgb pixel) { return qGray(pixel) < 128; }

// Columns of 'area' that hold ink, as [first, last]; {-1, -1} without ink.
inline std::pair<int, int> InkColumns(const QImage &image, const QRect &area)
{
    int first = -1, last = -1;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (IsInk(image.pixel(x, y))) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

inline bool HasInk(const QImage &image, const QRect &area) { return InkColumns(image, area).first >= 0; }

// Records written as another process prints them, one transaction.
inline bool Append(emu::StateStore &store, const std::vector<emu::model::TapeRecord> &records)
{
    if (!store.begin())
        return false;
    for (const auto &r : records)
        if (!store.appendTape(emu::model::toLine(r)))
            return false;
    return store.commit();
}

} // namespace tapetest
