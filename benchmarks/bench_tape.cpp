// Drawing a full bounded tape (10 000 records: receipts of a dozen lines
// with their boundaries and cuts, on two stations): laying it out, painting
// what the tape window shows of it, and writing it whole as PDF and its last
// documents as PNG.
#include "emulator/DeviceCatalog.h"
#include "tape/TapeRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace emu::model;

// Each pass adds one receipt of 16 records (a boundary, a heading, ten item lines, a journal
// total, a feed, a cut and a second boundary). The last pass can therefore overshoot
// DefaultTapeLimit by up to 15 records, which the resize below trims.
std::vector<emu::TapeLine> FullTape()
{
    std::vector<emu::TapeLine> lines;
    const auto add = [&](const TapeRecord &r) {
        lines.push_back(toLine(r));
        // Ids follow the order of adding and start at 1, because they are taken from the size
        // after the push.
        lines.back().id = static_cast<qint64>(lines.size());
    };
    for (int receipt = 0; lines.size() < std::size_t(emu::StateStore::DefaultTapeLimit); ++receipt) {
        add(TapeBoundary{true, QStringLiteral("КАССОВЫЙ ЧЕК")});
        add(TapeText{Station::Receipt, 2, true, QStringLiteral("ЧЕК %1").arg(receipt)});
        for (int i = 0; i < 10; ++i)
            add(TapeText{Station::Receipt, 1, false, QStringLiteral("Товар %1 ............ 1 * 100.00 =100.00").arg(i)});
        add(TapeText{Station::Journal, 1, false, QStringLiteral("ИТОГ =1000.00")});
        add(TapeFeed{Station::Receipt, 3});
        add(TapeCut{true});
        add(TapeBoundary{false, QStringLiteral("КАССОВЫЙ ЧЕК")});
    }
    lines.resize(emu::StateStore::DefaultTapeLimit);
    return lines;
}

// Only the fonts come from the default model in the catalogue; every other option keeps
// tape::Options' defaults.
tape::Options ModelOptions()
{
    tape::Options options;
    options.fonts = emu::findModel(emu::defaultModelId())->fonts;
    return options;
}

void Layout(benchmark::State &state)
{
    const auto lines = FullTape();
    // The tape is built once, outside the timed loop. Each iteration times the model lookup in
    // ModelOptions plus the whole layout, and DoNotOptimize on the size keeps the result from
    // being dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(tape::Paper(lines, ModelOptions()).size());
}
BENCHMARK(Layout)->Unit(benchmark::kMillisecond);

// One repaint of the window's view at the tape's end.
void PaintWindow(benchmark::State &state)
{
    const tape::Paper paper(FullTape(), ModelOptions());
    QImage view(paper.size().width(), 640, QImage::Format_RGB32);
    // The view is as wide as the paper and 640 rows high. area picks the paper's bottom 640 rows,
    // where the window stands after the last record.
    const QRect area(0, paper.size().height() - view.height(), view.width(), view.height());
    for (auto _ : state) {
        // A fresh painter each pass ends its painting within the iteration. The translation brings
        // paper row area.top() to the image's first row.
        QPainter painter(&view);
        painter.translate(0, -area.top());
        paper.paint(painter, area);
    }
}
BENCHMARK(PaintWindow)->Unit(benchmark::kMillisecond);

void WritePdfWhole(benchmark::State &state)
{
    const tape::Paper paper(FullTape(), ModelOptions());
    QTemporaryDir dir;
    QString error;
    // Every iteration overwrites the same file in the temporary folder, which is removed together
    // with dir.
    for (auto _ : state)
        if (!tape::writePaper(paper, dir.filePath(QStringLiteral("tape.pdf")), &error))
            state.SkipWithError(error.toUtf8().constData());
}
BENCHMARK(WritePdfWhole)->Unit(benchmark::kMillisecond)->Iterations(2);

void DrawLast50(benchmark::State &state)
{
    // lastDocuments cuts the tape down to its last 50 documents before layout, so only that part
    // is laid out and drawn.
    const tape::Paper paper(tape::lastDocuments(FullTape(), 50), ModelOptions());
    for (auto _ : state)
        benchmark::DoNotOptimize(tape::toImage(paper).height());
    // The pixel count of the paper, width times height, is reported next to the timing.
    state.counters["dots"] = double(paper.size().width()) * paper.size().height();
}
BENCHMARK(DrawLast50)->Unit(benchmark::kMillisecond)->Iterations(3);

void WritePngLast50(benchmark::State &state)
{
    const tape::Paper paper(tape::lastDocuments(FullTape(), 50), ModelOptions());
    QTemporaryDir dir;
    QString error;
    for (auto _ : state)
        if (!tape::writePaper(paper, dir.filePath(QStringLiteral("tape.png")), &error))
            state.SkipWithError(error.toUtf8().constData());
}
BENCHMARK(WritePngLast50)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The platform is set before the application object exists, so the benchmarks run without a
    // display. The QGuiApplication itself is still needed for fonts and painting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
