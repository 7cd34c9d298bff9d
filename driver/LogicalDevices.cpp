// Logical devices: named connection profiles kept in the component's
// settings (group "LogicalDevices", one subgroup a number), with one of them
// active. Making a profile active makes its port, rate and timeout the
// component's connection.
#include "driver/ComponentSettings.h"
#include "driver/Kassio.h"
#include "driver/LocalHandlers.h"
#include "driver/ResultCodes.h"

#include <algorithm>

namespace kassio {
namespace {

const QString Group = QStringLiteral("LogicalDevices");

// Profile numbers are the child groups under LogicalDevices whose names parse as positive
// integers, in ascending order; Active is a plain key, not a group, so it is never listed.
std::vector<int> numbers(QSettings &s)
{
    s.beginGroup(Group);
    std::vector<int> list;
    for (const QString &key : s.childGroups()) {
        bool ok = false;
        const int n = key.toInt(&ok);
        if (ok && n > 0)
            list.push_back(n);
    }
    s.endGroup();
    std::sort(list.begin(), list.end());
    return list;
}

// For example key(3, "Name") gives LogicalDevices/3/Name.
QString key(int number, const char *name) { return Group + QStringLiteral("/%1/").arg(number) + QLatin1String(name); }

void write(QSettings &s, const TKassio &d, int number)
{
    s.setValue(key(number, "Name"), d.LDName);
    s.setValue(key(number, "ComNumber"), d.LDComNumber);
    s.setValue(key(number, "BaudRate"), d.LDBaudrate);
    s.setValue(key(number, "ComputerName"), d.LDComputerName);
    s.setValue(key(number, "Timeout"), d.LDTimeout);
}

// Also sets LDNumber; missing entries read as port 1, rate code 6 and timeout 1.
void read(QSettings &s, TKassio &d, int number)
{
    d.LDNumber = number;
    d.LDName = s.value(key(number, "Name")).toString();
    d.LDComNumber = s.value(key(number, "ComNumber"), 1).toInt();
    d.LDBaudrate = s.value(key(number, "BaudRate"), 6).toInt();
    d.LDComputerName = s.value(key(number, "ComputerName")).toString();
    d.LDTimeout = s.value(key(number, "Timeout"), 1).toInt();
}

// Rereads the whole list on every call; 0 or a negative number never exists.
bool exists(QSettings &s, int number)
{
    const auto list = numbers(s);
    return std::find(list.begin(), list.end(), number) != list.end();
}

int noSuch(LocalCall &c, int number)
{
    c.description = QStringLiteral("Логическое устройство %1 не найдено").arg(number);
    return rc::BadParameter;
}

bool validProfile(LocalCall &c)
{
    const TKassio &d = c.driver;
    // Accepts COM numbers 1 to 256, rate codes 0 to 9 and a non-negative timeout.
    if (d.LDComNumber < 1 || d.LDComNumber > 256 || d.LDBaudrate < 0 || d.LDBaudrate > 9 || d.LDTimeout < 0) {
        c.description = QStringLiteral("Неверные параметры логического устройства");
        return false;
    }
    return true;
}

} // namespace

void addLogicalDeviceHandlers(LocalHandlerTable &t)
{
    // A new profile takes the highest number plus one, or 1 when there are none: with 1, 2 and 5
    // it gets 6. Freed numbers below the highest are not reused, but deleting the highest frees
    // its number for the next add. LDNumber reports the number given and LDCount the new total.
    t.add(MethodId::AddLD, [](LocalCall &c) {
        if (!validProfile(c))
            return rc::BadParameter;
        auto s = componentSettings();
        const auto list = numbers(*s);
        const int number = list.empty() ? 1 : list.back() + 1;
        write(*s, c.driver, number);
        s->sync();
        c.driver.LDNumber = number;
        c.driver.LDCount = static_cast<int>(list.size()) + 1;
        return rc::Ok;
    });
    t.add(MethodId::DeleteLD, [](LocalCall &c) {
        auto s = componentSettings();
        const int number = c.driver.LDNumber;
        if (!exists(*s, number))
            return noSuch(c, number);
        // Removing the group removes every key of the profile; an Active entry pointing at it is
        // cleared too, so GetActiveLD then fails instead of reading an empty profile.
        s->remove(Group + QStringLiteral("/%1").arg(number));
        if (s->value(Group + QStringLiteral("/Active")).toInt() == number)
            s->remove(Group + QStringLiteral("/Active"));
        s->sync();
        c.driver.LDCount = static_cast<int>(numbers(*s).size());
        return rc::Ok;
    });
    t.add(MethodId::GetCountLD, [](LocalCall &c) {
        auto s = componentSettings();
        c.driver.LDCount = static_cast<int>(numbers(*s).size());
        return rc::Ok;
    });
    t.add(MethodId::EnumLD, [](LocalCall &c) {
        auto s = componentSettings();
        const auto list = numbers(*s);
        // LDIndex is a zero-based position in the sorted number list, not a profile number.
        // LDCount is refreshed even when the index is out of range, so a caller can loop from 0 to
        // LDCount - 1.
        const int index = c.driver.LDIndex;
        c.driver.LDCount = static_cast<int>(list.size());
        if (index < 0 || index >= static_cast<int>(list.size())) {
            c.description = QStringLiteral("Нет логического устройства с индексом %1").arg(index);
            return rc::BadParameter;
        }
        read(*s, c.driver, list[static_cast<std::size_t>(index)]);
        return rc::Ok;
    });
    t.add(MethodId::SetParamLD, [](LocalCall &c) {
        auto s = componentSettings();
        const int number = c.driver.LDNumber;
        // Existence is checked before the parameters, so a missing number reports not found even
        // with invalid values.
        if (!exists(*s, number))
            return noSuch(c, number);
        if (!validProfile(c))
            return rc::BadParameter;
        write(*s, c.driver, number);
        s->sync();
        return rc::Ok;
    });
    t.add(MethodId::GetParamLD, [](LocalCall &c) {
        auto s = componentSettings();
        const int number = c.driver.LDNumber;
        if (!exists(*s, number))
            return noSuch(c, number);
        read(*s, c.driver, number);
        return rc::Ok;
    });
    t.add(MethodId::SetActiveLD, [](LocalCall &c) {
        auto s = componentSettings();
        const int number = c.driver.LDNumber;
        if (!exists(*s, number))
            return noSuch(c, number);
        s->setValue(Group + QStringLiteral("/Active"), number);
        s->sync();
        // The profile becomes the connection; the next call opens it.
        read(*s, c.driver, number);
        c.driver.ConnectionType = 0;
        c.driver.ComNumber = c.driver.LDComNumber;
        c.driver.BaudRate = c.driver.LDBaudrate;
        // The profile's timeout is multiplied by 1000 into Timeout, so 3 becomes 3000.
        c.driver.Timeout = c.driver.LDTimeout * 1000;
        // An open link would otherwise keep the old port and rate.
        c.closeLink();
        return rc::Ok;
    });
    t.add(MethodId::GetActiveLD, [](LocalCall &c) {
        auto s = componentSettings();
        // A missing Active entry reads as 0, which never exists, so it takes the same error path
        // as a deleted profile.
        const int number = s->value(Group + QStringLiteral("/Active")).toInt();
        if (!exists(*s, number)) {
            c.description = QStringLiteral("Активное логическое устройство не задано");
            return rc::BadParameter;
        }
        read(*s, c.driver, number);
        return rc::Ok;
    });
}

} // namespace kassio
