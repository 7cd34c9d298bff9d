// Another program on the same print server: connects to this computer's
// print server and runs the commands it reads, one a line: "lock N" (LockPort
// on COM N), "unlock" (UnlockPort), "quit". Each answer is "<command> <result
// code>" on a line of its own; "ready" first.
#include "driver/Kassio.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    TKassio driver;
    driver.ComputerName = QStringLiteral("localhost");
    out << "ready " << driver.ServerConnect() << Qt::endl;
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words[0] == u"lock" && words.size() == 2) {
            driver.ComNumber = words[1].toInt();
            out << "lock " << driver.LockPort() << Qt::endl;
        } else if (words[0] == u"unlock") {
            out << "unlock " << driver.UnlockPort() << Qt::endl;
        } else if (words[0] == u"quit") {
            break;
        }
    }
    return 0;
}
