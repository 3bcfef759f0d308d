#pragma once

#include <QProcess>
#include <QString>

// A second process that holds one file open exclusively, as the other program would, until
// it is released or goes out of scope.
class LockHolder {
public:
    explicit LockHolder(const QString& path);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool isHolding() const { return held; }
    // True once the process has let go of the file and ended.
    bool release();

private:
    QProcess process;
    bool held = false;
};
