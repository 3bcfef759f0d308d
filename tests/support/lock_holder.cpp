/*
 * Runs the helper and learns from its first printed line whether the lock is held.
 */
#include "lock_holder.h"

namespace {
constexpr int kWaitMs = 10000;
}

LockHolder::LockHolder(const QString& path) {
    process.start(QStringLiteral(STORE_LOCK_HOLDER), {path});
    // Ends too when the helper exits or stays silent, which leaves held false.
    while (!process.canReadLine() && process.waitForReadyRead(kWaitMs)) {
    }
    held = process.readLine() == "held\n";
}

LockHolder::~LockHolder() {
    release();
}

bool LockHolder::release() {
    if (process.state() == QProcess::NotRunning)
        return true;
    process.closeWriteChannel();
    return process.waitForFinished(kWaitMs);
}
