// KassioTest: the driver test bench.
//   --page NAME    opens the window on that page (class name or caption)
//   --list-pages   prints every page: group, caption and class, tab-separated

#include "common/GuardedApplication.h"
#include "common/StartupProbe.h"
#include "common/ReasonCodesTestBench.h"
#include "testbench/shell/HandlerGuard.h"
#include "testbench/shell/Language.h"
#include "testbench/shell/MainForm.h"
#include "testbench/shell/Translation.h"

#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // The listing shows no window, so it needs no display.
    TGuardedApplication::NoDisplayFor(argc, argv, {"--list-pages"});
    TGuardedApplication app(argc, argv, [](const auto &body) { Guarded(nullptr, body); });
    QApplication::setApplicationName(QStringLiteral("KassioTest"));
    QApplication::setApplicationVersion(QStringLiteral(KASSIO_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Orvan"));

    BindCatalogue();
    QCommandLineParser parser;
    parser.setApplicationDescription(KassioTest::tr("Тест драйвера ККТ: все функции устройства по группам страниц."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption pageOption(QStringLiteral("page"), KassioTest::tr("Открыть страницу (класс или заголовок)."),
                                        QStringLiteral("NAME"));
    const QCommandLineOption listOption(QStringLiteral("list-pages"), KassioTest::tr("Вывести список страниц."));
    parser.addOption(pageOption);
    parser.addOption(listOption);
    parser.process(app);

    if (parser.isSet(listOption)) {
        QTextStream out(stdout);
        for (const QString &line : PageListing(StandardPageTable()))
            out << line << '\n';
        return 0;
    }

    TfmMain window;
    if (parser.isSet(pageOption)) {
        const QString name = parser.value(pageOption);
        TPage *page = window.FindPage(name);
        if (!page) {
            QTextStream(stderr) << KassioTest::tr("Страница \"%1\" не найдена").arg(name) << '\n';
            return 2;
        }
        window.SetPage(page);
    }
    // Modal dialogs that live for the whole run, made when first used;
    // pages reach this one through ReasonCodes().
    TReasonCodesInstance reasonCodes(&NewTestBenchReasonCodes);
    window.show();
    QuitWhenIdleIfAsked(window);
    return app.exec();
}
