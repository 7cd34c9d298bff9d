/*
 * Gives the wizard's message boxes their default title and turns exceptions from a step into error
 * boxes. WizardGuarded runs a body and returns true only if it finishes; an EWizardAbort returns
 * false with no box.
 */
#include "wizard/shell/WizardMessages.h"
#include "wizard/shell/WizardErrors.h"

QString WizardTitle()
{
    return QStringLiteral("Мастер фискализации");
}

QMessageBox::StandardButton WizardMessage(QWidget *parent, TMessageKind kind, const QString &text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton, const QString &title)
{
    // ShowMessage takes the title before the text.
    return ShowMessage(parent, kind, title, text, buttons, defaultButton);
}

void ShowWizardError(QWidget *parent, const QString &text)
{
    WizardMessage(parent, TMessageKind::Critical, text);
}

bool WizardGuarded(QWidget *parent, const std::function<void()> &body) noexcept
{
    try {
        body();
        return true;
    } catch (const EWizardAbort &) {
    } catch (const EWizardError &e) {
        ShowWizardError(parent, e.Message());
    } catch (const std::exception &e) {
        ShowWizardError(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        // Throws that are not std::exception still get a box.
        ShowWizardError(parent, QStringLiteral("Неизвестная ошибка"));
    }
    // Every caught case ends here, so callers can stop the step on false.
    return false;
}
