// LoadImage: the component reads a picture file itself (any format Qt's
// image readers know: BMP, PNG, JPEG ...) and loads it into the register's
// extended graphics buffer with the register's own load commands, as many
// lines per command as its maximum command length allows. The register may
// sit behind a serial line or TCP: the file never travels, only the lines.
#include "driver/GraphicsLines.h"
#include "driver/Kassio.h"
#include "driver/LocalHandlers.h"
#include "driver/ResultCodes.h"

#include <QApplication>
#include <QImageReader>
#include <QProgressDialog>
#include <QThread>

#include <memory>

namespace kassio {
namespace {

// Bytes of each block command taken by its own fields.
constexpr int BlockCommandFields = 10;

// What the load sets for its own calls goes back to the caller's values.
class SavedInputs
{
public:
    explicit SavedInputs(TKassio &d)
        : m_d(d)
        , m_lineNumber(d.LineNumber)
        , m_lineData(d.LineData)
        , m_paramNumber(d.ModelParamNumber)
    {
    }
    ~SavedInputs()
    {
        m_d.LineNumber = m_lineNumber;
        m_d.LineData = m_lineData;
        m_d.ModelParamNumber = m_paramNumber;
    }
    SavedInputs(const SavedInputs &) = delete;
    SavedInputs &operator=(const SavedInputs &) = delete;

private:
    TKassio &m_d;
    int m_lineNumber;
    QString m_lineData;
    int m_paramNumber;
};

// A progress window with "Прервать", only where a window can be shown: a
// widget application, on its own thread.
std::unique_ptr<QProgressDialog> progressWindow(bool wanted, int lines)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!wanted || !app || QThread::currentThread() != app->thread())
        return nullptr;
    auto dialog = std::make_unique<QProgressDialog>(QStringLiteral("Загрузка изображения"), QStringLiteral("Прервать"),
                                                    0, lines, QApplication::activeWindow());
    dialog->setWindowTitle(QStringLiteral("LoadImage"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoReset(false);
    dialog->setValue(0);
    dialog->show();
    return dialog;
}

} // namespace

int loadImageFile(TKassio &d, QString *description)
{
    const int first = d.LineNumber;
    // Whatever happens, the caller reads where the picture went.
    d.FirstLineNumber = first;
    d.LastLineNumber = first - 1;

    QImageReader reader(d.FileName);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        *description = QStringLiteral("%1: %2: %3").arg(linkErrorDescription(rc::FileError), d.FileName, reader.errorString());
        return rc::FileError;
    }
    if (picture.width() < 1 || picture.height() < 1) {
        *description = QStringLiteral("%1: %2: пустое изображение").arg(linkErrorDescription(rc::FileError), d.FileName);
        return rc::FileError;
    }
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int dots = GraphicsLineBytes * 8;
    // Centred: the picture's middle on the line's; a wider one is cut on
    // both sides alike. Otherwise it starts at the left and is cut on the right.
    const int offset = d.CenterImage ? (dots - image.width()) / 2 : 0;
    const int height = image.height();

    SavedInputs saved(d);
    const auto fail = [&](int code) {
        *description = d.ResultCodeDescription;
        return code;
    };
    d.ModelParamNumber = 51;
    if (const int code = d.ReadModelParamValue())
        return fail(code);
    const bool blocks = d.ModelParamValue.toBool();
    int perCommand = 1;
    if (blocks) {
        d.ModelParamNumber = 53;
        if (const int code = d.ReadModelParamValue())
            return fail(code);
        // A command too short for a line block still takes single lines.
        perCommand = qMax(1, linesPerCommand(d.ModelParamValue.toInt(), BlockCommandFields, GraphicsLineBytes));
    }

    const auto progress = progressWindow(d.ShowProgress, height);
    for (int row = 0; row < height;) {
        const int count = qMin(perCommand, height - row);
        QByteArray data;
        for (int i = 0; i < count; ++i)
            data += packRow(image, row + i, GraphicsLineBytes, offset, isDarkPixel);
        d.LineNumber = first + row;
        d.LineData = lineDataText(data);
        if (const int code = blocks ? d.LoadLineDataEx() : d.LoadLineData())
            return fail(code);
        row += count;
        d.LastLineNumber = first + row - 1;
        if (progress) {
            progress->setValue(row);
            QCoreApplication::processEvents();
            if (progress->wasCanceled()) {
                *description = linkErrorDescription(rc::Cancelled);
                return rc::Cancelled;
            }
        }
    }
    return rc::Ok;
}

} // namespace kassio
