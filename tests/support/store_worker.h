#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// A run of the store's second-program helper (store_worker_main.cpp) with one of its commands.
class StoreWorker {
public:
    explicit StoreWorker(const QStringList& arguments);
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    // The next line it prints, without its line break; empty when none comes.
    QByteArray nextLine();
    void kill();
    bool running();
    // Closes its input, waits for its end and gives what it printed, line by line; fails the
    // test unless it ended well.
    QStringList finish();

private:
    QProcess process;
};
