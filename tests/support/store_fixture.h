#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <store/settings.h>

namespace Settings {
// A failed check names the stored number.
inline void PrintTo(HandshakeStep step, std::ostream* out) {
    *out << static_cast<int>(step);
}
} // namespace Settings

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
    // The launch handshake as stored, read as a step.
    Settings::HandshakeStep handshake() const;
    // Any value, as another program or a hand edit may leave it.
    void storeHandshakeValue(int value) const;

    QTemporaryDir dir;
};
