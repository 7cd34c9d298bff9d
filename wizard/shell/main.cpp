// Taxomat: the fiscalization wizard.

#include "common/GuardedApplication.h"
#include "common/StartupProbe.h"
#include "common/QtTranslations.h"
#include "common/ReasonCodesDialog.h"
#include "wizard/shell/Controller.h"
#include "wizard/shell/MainForm.h"
#include "wizard/shell/ReasonCodes.h"
#include "wizard/shell/WizardErrors.h"

#include <QCommandLineParser>

#include <memory>

int main(int argc, char *argv[])
{
    TGuardedApplication::NoDisplayFor(argc, argv);
    TGuardedApplication app(argc, argv, [](const auto &body) { WizardGuarded(nullptr, body); });
    QApplication::setApplicationName(QStringLiteral("Taxomat"));
    QApplication::setApplicationVersion(QStringLiteral(KASSIO_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Veltra"));
    // The wizard speaks Russian only, Qt's own buttons and dialogs too.
    SetQtLanguage(true);
    // --help and --version answer and exit before any window is made.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Мастер фискализации ККТ."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    TfmMain window;
    // One reason codes dialog for the whole run, in its wizard form, made
    // when a job first asks for it.
    TReasonCodesInstance reasonCodesDialog([] { return std::make_unique<TfmReasonCodes>(); });
    TWizardReasonCodes reasonCodes;
    Controller().SetReasonCodes(&reasonCodes);
    window.show();
    QuitWhenIdleIfAsked(window);
    return app.exec();
}
