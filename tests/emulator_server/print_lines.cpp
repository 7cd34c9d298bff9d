// Test helper: prints COUNT lines "PREFIX-N" through the built-in emulator
// (the state file comes from KASSIO_EMULATOR_STATE). With "tags" it also
// sends a tag into the drive's open document (a registration report begun)
// after each line. Says "ok N" on
// standard output once line N (and its tag) was acknowledged. Exit 0 when
// every line was printed.
#include "driver/Kassio.h"
#include "driver/PortMap.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 && !(args.size() == 4 && args[3] == u"tags")) {
        std::fputs("usage: kassio_print_lines PREFIX COUNT [tags]\n", stderr);
        return 2;
    }
    TKassio k;
    k.ConnectionType = 0;
    k.ComNumber = kassio::PortMap::BuiltInEmulatorCom;
    const int count = args[2].toInt();
    const bool tags = args.size() == 4;
    // Tags go into an open document: the registration report of the new
    // register's drive, begun and never finished.
    k.ReportTypeInt = 0;
    if (tags && k.FNBeginRegistrationReport() != 0) {
        std::fprintf(stderr, "open document: %d %s\n", k.ResultCode, qPrintable(k.ResultCodeDescription));
        return 1;
    }
    for (int i = 1; i <= count; ++i) {
        k.StringForPrinting = QStringLiteral("%1-%2").arg(args[1]).arg(i);
        if (k.PrintString() != 0) {
            std::fprintf(stderr, "line %d: %d %s\n", i, k.ResultCode, qPrintable(k.ResultCodeDescription));
            return 1;
        }
        if (tags) {
            k.TagNumber = 1192;
            k.TagType = 7;
            k.TagValueStr = QString::number(i);
            if (k.FNSendTag() != 0) {
                std::fprintf(stderr, "tag %d: %d %s\n", i, k.ResultCode, qPrintable(k.ResultCodeDescription));
                return 1;
            }
        }
        std::printf("ok %d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
