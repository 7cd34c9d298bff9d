#pragma once
// A local system service, read only: whether it is installed and its state.
// Asks the system's own service tool (systemctl on Linux, sc on Windows), so
// no service API is linked in; a tool that is missing or does not answer
// counts as "not installed".

#include <QString>

// Service states as the Windows service manager numbers them.
enum TServiceState { ssStopped = 1, ssStartPending = 2, ssStopPending = 3, ssRunning = 4 };

struct TServiceQuery
{
    bool Installed = false;
    int State = ssStopped;
};

// What the service tool printed for one service.
TServiceQuery ParseSystemdShow(const QString &Output);
TServiceQuery ParseScQuery(const QString &Output, int ExitCode);

TServiceQuery QueryService(const QString &Name);
bool ServiceInstalled(const QString &Name);
// The current state; stopped when the service cannot be queried.
int ServiceGetStatus(const QString &Name);
bool ServiceRunning(const QString &Name);
