#pragma once
// The application object of both programs. Its last line of defence: an
// error that slipped past a handler's guard is shown by the program's guard
// instead of ending the program.

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <functional>
#include <initializer_list>

class TGuardedApplication : public QApplication
{
public:
    // Runs the body and shows whatever it throws; never throws itself.
    using TGuard = std::function<void(const std::function<void()> &body)>;

    TGuardedApplication(int &argc, char **argv, TGuard guard)
        : QApplication(argc, argv), FGuard(std::move(guard))
    {
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        bool result = false;
        FGuard([&] { result = QApplication::notify(receiver, event); });
        return result;
    }

    // Call before the application is made. The help, the version and the
    // further options given print their text and exit without a window, so
    // they run on the offscreen platform: a machine without a display (a
    // shell over ssh, a packaging script) gets them too.
    static void NoDisplayFor(int argc, char **argv, std::initializer_list<const char *> options = {})
    {
        if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            return;
        static constexpr const char *Standard[] = {"-h", "--help", "--help-all", "-?", "-v", "--version"};
        for (int i = 1; i < argc; ++i) {
            const auto is = [&](const char *option) { return std::strcmp(argv[i], option) == 0; };
            if (std::any_of(std::begin(Standard), std::end(Standard), is)
                || std::any_of(options.begin(), options.end(), is)) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
                return;
            }
        }
    }

private:
    TGuard FGuard;
};
