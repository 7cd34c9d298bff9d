/*
 * Explains, on Unix, why the current user may not open a device file for both reading and writing,
 * and names the group that owns it so the user can be added to that group. An empty string comes
 * back when access is granted, when the refusal is anything other than a permission denial, and on
 * any other system.
 */
#include "driver/PortAccess.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

QString PortAccessProblem(const QString &Path)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(Path);
    // The effective ids, as open() itself checks them.
    if (::faccessat(AT_FDCWD, native.constData(), R_OK | W_OK, AT_EACCESS) == 0 || errno != EACCES)
        return {};
    QString group;
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        if (const struct group *g = ::getgrgid(st.st_gid))
            group = QString::fromLocal8Bit(g->gr_name);
        else
            group = QString::number(st.st_gid);
    }
    // When stat fails the group stays empty, so this branch also covers a file whose owner cannot
    // be read. Joining root is no remedy, so only the administrator is suggested.
    if (group.isEmpty() || group == u"root")
        return QStringLiteral("нет прав на %1; попросите администратора открыть доступ к порту").arg(Path);
    return QStringLiteral("нет прав на %1: порт доступен группе %2; добавьте пользователя в эту группу "
                          "(sudo usermod -aG %2 $USER) и войдите в систему заново")
        .arg(Path, group);
#else
    Q_UNUSED(Path);
    return {};
#endif
}
