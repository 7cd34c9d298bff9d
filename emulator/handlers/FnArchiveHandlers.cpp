// The drive's archive read for unloading: a session begun while no document
// is being formed, then its documents taken one by one by number. The drive
// only checks and records the session; the component reads each document's
// TLV with the ordinary document commands and writes the file itself.
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"

namespace emu {
namespace {

int fnBeginReadArchive(Context &c, FiscalDrive &fn)
{
    if (fn.currentDocument != fnopen::None) {
        c.description = QStringLiteral("Чтение архива невозможно: открыт документ");
        return fnerror::WrongState;
    }
    fn.archiveReading = true;
    c.changed();
    return code::Ok;
}

int fnReadArchiveItem(Context &c, FiscalDrive &fn)
{
    if (!fn.archiveReading) {
        c.description = QStringLiteral("Чтение архива не начато");
        return fnerror::WrongState;
    }
    const auto number = static_cast<quint32>(c.call.i(P::DocumentNumber));
    if (!fn.find(number)) {
        c.description = QStringLiteral("В архиве ФН нет документа %1").arg(number);
        return fnerror::NoData;
    }
    return code::Ok;
}

} // namespace

void addFnArchiveHandlers(HandlerTable &t)
{
    t.add(MethodId::FNBeginReadArchive, onDrive(fnBeginReadArchive));
    t.add(MethodId::FNReadArchiveItem, onDrive(fnReadArchiveItem));
}

} // namespace emu
