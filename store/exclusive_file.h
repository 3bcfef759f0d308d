#pragma once

#include <QByteArray>
#include <QString>

// A store file held with no sharing for one whole-file read or write: open(2) with
// flock(LOCK_EX | LOCK_NB), so that a second open, in this or another process, fails at once.
class ExclusiveFile {
public:
    enum class Mode {
        Read,      // an existing file, for reading
        ReadWrite, // an existing file, for reading and writing
        Create,    // a new file; an existing one is emptied
    };
    // Throws StoreError naming the file when it cannot be opened or locked.
    ExclusiveFile(const QString& path, Mode mode);
    ~ExclusiveFile();
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    // Up to maxBytes from the start, in one read; fewer when the file is shorter.
    QByteArray read(qint64 maxBytes);
    // Writes the bytes at the start in one call and flushes them to disk; bytes past them stay.
    void writeAtStart(const QByteArray& bytes);

private:
    QString path;
    int fd = -1;
};
