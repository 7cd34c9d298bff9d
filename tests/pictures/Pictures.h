#pragma once
// The README's pictures, made from the programs themselves. With
// KASSIO_PICTURES_DIR set they are written there (scripts/pictures.sh);
// otherwise into a temporary folder. Either way each picture is checked to be
// a drawn window, not an empty or black frame.

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace pictures {

inline QString Folder()
{
    static QTemporaryDir temporary;
    const QString chosen = qEnvironmentVariable("KASSIO_PICTURES_DIR");
    const QString folder = chosen.isEmpty() ? temporary.path() : chosen;
    QDir().mkpath(folder);
    return folder;
}

// Rows that hold more than one colour: text, frames and controls make many,
// a blank or black window none.
inline int DrawnRows(const QImage &image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb first = image.pixel(0, y);
        for (int x = 1; x < image.width(); ++x)
            if (image.pixel(x, y) != first) {
                ++rows;
                break;
            }
    }
    return rows;
}

inline int Colours(const QImage &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y));
    return seen.size();
}

// Saves the widget as NAME.png after letting it lay out and paint; the
// caller checks the result with QVERIFY.
inline QString Save(QWidget &widget, const QString &name)
{
    widget.show();
    QCoreApplication::processEvents();
    QTest::qWait(50);
    const QImage image = widget.grab().toImage();
    const QString file = QDir(Folder()).filePath(name + QStringLiteral(".png"));
    if (!image.save(file))
        return QStringLiteral("cannot write %1").arg(file);
    const QImage back(file);
    if (back.size() != widget.size())
        return QStringLiteral("%1: %2x%3, the window is %4x%5")
            .arg(file)
            .arg(back.width())
            .arg(back.height())
            .arg(widget.width())
            .arg(widget.height());
    // A few lines of text and a row of buttons already make well over 32.
    if (DrawnRows(back) < 32 || Colours(back) < 8)
        return QStringLiteral("%1 looks blank (%2 drawn rows, %3 colours)").arg(file).arg(DrawnRows(back)).arg(Colours(back));
    return {};
}

} // namespace pictures
