/*
 * Turns the component's own result codes into the Russian text the driver reports for them. Each
 * listed code has a fixed message, and any other code falls back to a no-link message that carries
 * the number.
 */
#include "driver/ResultCodes.h"

namespace kassio {

QString linkErrorDescription(int code)
{
    switch (code) {
    case rc::NoLink: return QStringLiteral("Нет связи");
    case rc::PortUnavailable: return QStringLiteral("Нет связи: порт недоступен");
    case rc::PortNoPermission: return QStringLiteral("Нет связи: нет прав на доступ к порту");
    case rc::PortBusy: return QStringLiteral("Нет связи: порт занят другим приложением");
    case rc::BadAnswer: return QStringLiteral("Нет связи: неверный формат ответа");
    case rc::ConnectionTypeUnsupported: return QStringLiteral("Тип подключения не поддерживается на этой платформе");
    case rc::LinkLost: return QStringLiteral("Нет связи: соединение разорвано");
    case rc::BadParameter: return QStringLiteral("Недопустимое значение параметра");
    case rc::NoUserInterface: return QStringLiteral("Диалог свойств недоступен: нет графического интерфейса");
    case rc::FileError: return QStringLiteral("Ошибка чтения файла");
    case rc::Cancelled: return QStringLiteral("Операция прервана пользователем");
    case rc::DatabaseError: return QStringLiteral("Ошибка БД чеков");
    case rc::NoMoreDocuments: return QStringLiteral("Документов больше нет");
    case rc::DocumentNotInDatabase: return QStringLiteral("Документ не найден в БД чеков");
    case rc::NoPayment: return QStringLiteral("Платеж не найден");
    case rc::PaymentRefused: return QStringLiteral("Операция отклонена сервисом оплаты");
    // Codes without a case land here, including the positive NotSupported and NoSuchTable; -99,
    // for example, gives a message ending in "(код -99)".
    default: return QStringLiteral("Нет связи (код %1)").arg(code);
    }
}

} // namespace kassio
