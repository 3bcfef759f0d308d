#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <store/settings.h>

// A working directory of its own for each test, with the user settings kept inside it, so
// that no test sees another's store or settings.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override;

    QString path(const QString& fileName) const;
    // The settings that the windows under test are given.
    SettingsFile settings() const;
    // Empty when the file is missing.
    QByteArray fileBytes(const QString& fileName) const;

    QTemporaryDir dir;
};
