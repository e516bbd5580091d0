#pragma once

#include <QString>

namespace zop::load {

struct CoordinatorOptions {
    int terminals = 50;
    int saves = 100;
    bool restart = false;       // restart the server once, mid-run
    QString restartCommand;     // run through /bin/sh to restart it
    QString serverFolder;       // "port" and "password" of the server's superuser, as pg-test-server.sh leaves them
    QString workRoot;           // the terminals' working folders go under it
    bool require = false;       // exit 1 unless 0 lost updates and 0 errors
    int pauseMs = 1000;         // an operator's mean pause between two saves; 0 presses without one
};

// Makes a shop's database, runs one terminal alone, then all of them at
// once, each in a process of its own; checks what the database holds and
// prints the figures.
int runCoordinator(const CoordinatorOptions& options);

} // namespace zop::load
