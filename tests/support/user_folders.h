#pragma once

#include "environment_variable.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// A home folder of the test's own, with the documents folder that the file dialogs start in at
// first, as HOME until the end of the scope. Without a user-dirs.dirs in the test's
// XDG_CONFIG_HOME, the documents folder is "Documents" in the home folder.
class TestHome {
public:
    explicit TestHome(const QString& parentFolder)
        : folder(QDir(parentFolder).filePath(QStringLiteral("home"))),
          documents(QDir(folder).filePath(QStringLiteral("Documents"))),
          home("HOME", QFile::encodeName(folder)) {
        EXPECT_TRUE(QDir().mkpath(documents));
    }

    const QString folder;
    const QString documents;

private:
    ScopedEnvironmentVariable home;
};

// The working directory until the end of the scope, as the programs run in the store's folder.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const QString& folder) : previous(QDir::currentPath()) {
        EXPECT_TRUE(QDir::setCurrent(folder));
    }
    ~ScopedWorkingDirectory() { QDir::setCurrent(previous); }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    QString previous;
};
