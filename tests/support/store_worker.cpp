/*
 * Drives one helper process: the constructor starts it, nextLine reads along while it runs, and
 * finish or kill ends it. finish returns only the output that nextLine has not taken yet.
 */
#include "store_worker.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {
constexpr int kWaitMs = 20000;
}

StoreWorker::StoreWorker(const QStringList& arguments) {
    process.start(QStringLiteral(STORE_WORKER), arguments);
    EXPECT_TRUE(process.waitForStarted(kWaitMs));
}

StoreWorker::~StoreWorker() {
    if (process.state() != QProcess::NotRunning)
        kill();
}

QByteArray StoreWorker::nextLine() {
    while (!process.canReadLine() && process.waitForReadyRead(kWaitMs)) {
    }
    return process.readLine().trimmed();
}

// Notices an end without an event loop.
bool StoreWorker::running() {
    process.waitForFinished(0);
    return process.state() != QProcess::NotRunning;
}

// SIGKILL, which no process can catch: as a crash or a killed session ends it.
void StoreWorker::kill() {
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    // Without this wait the process could still hold its files when kill returns.
    process.waitForFinished(kWaitMs);
}

QStringList StoreWorker::finish() {
    process.closeWriteChannel();
    // running() is asked first because waitForFinished returns false for a process that has
    // already ended.
    EXPECT_TRUE(!running() || process.waitForFinished(kWaitMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
