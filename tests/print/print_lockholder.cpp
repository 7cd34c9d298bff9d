// A second copy of a program sharing the register: prints BLOCKS blocks the
// way the lock test does (a rule, ten lines with its process id, a cut),
// each only while it holds the port lock, then exits 0 (1 when a print
// fails). Settings and state come from the environment, as the test's.
#include "driver/Kassio.h"

#include <QCoreApplication>
#include <QThread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int blocks = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3;
    TKassio driver;
    const qint64 pid = QCoreApplication::applicationPid();
    for (int block = 0; block < blocks; ++block) {
        while (driver.LockPort() != 0)
            QThread::msleep(20);
        driver.UseReceiptRibbon = true;
        driver.UseJournalRibbon = false;
        driver.StringForPrinting = QStringLiteral("-------------------------------");
        int result = driver.PrintString();
        for (int i = 1; i <= 10 && result == 0; ++i) {
            driver.StringForPrinting = QStringLiteral("%1: Строка для печати(ID:%2)").arg(i).arg(pid);
            result = driver.PrintString();
        }
        driver.CutType = true;
        driver.CutCheck();
        driver.UnlockPort();
        if (result != 0)
            return 1;
        QThread::msleep(50);
    }
    return 0;
}
