/*
 * Decides whether the component may show a window now and, if it may, shows the settings dialog
 * modally. The offscreen platform counts as able to show windows only after allowOffscreenDialogs
 * has switched it on.
 */
#include "driver/PropertiesDialog.h"

#include "driver/Kassio.h"
#include "driver/LocalHandlers.h"
#include "driver/PropertiesDialogForm.h"
#include "driver/ResultCodes.h"

#include <QApplication>
#include <QThread>

#include <atomic>

namespace kassio {
namespace {

std::atomic<bool> &offscreenAllowed()
{
    // Atomic because noWindowReason reads the flag from whatever thread calls it, including worker
    // threads.
    static std::atomic<bool> allowed{false};
    return allowed;
}

} // namespace

QString noWindowReason()
{
    // A console program, or a worker thread, cannot own widgets.
    const auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return QStringLiteral("нет графического интерфейса");
    if (QThread::currentThread() != app->thread())
        return QStringLiteral("вызов не из потока интерфейса");
    const QString platform = QGuiApplication::platformName();
    if (platform == u"minimal" || (platform == u"offscreen" && !offscreenAllowed()))
        return QStringLiteral("платформа %1 не показывает окон").arg(platform);
    return {};
}

void allowOffscreenDialogs(bool allow) { offscreenAllowed() = allow; }

int showPropertiesDialog(TKassio &driver, QString *description)
{
    if (const QString reason = noWindowReason(); !reason.isEmpty()) {
        if (description)
            *description = QStringLiteral("Диалог свойств недоступен: ") + reason;
        return rc::NoUserInterface;
    }
    // exec blocks until the dialog closes. The form applies and saves the settings itself on OK,
    // so the result is OK whether the user confirmed or cancelled.
    TfmProperties dialog(driver, QApplication::activeWindow());
    dialog.exec();
    return rc::Ok;
}

} // namespace kassio
