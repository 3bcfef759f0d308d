/*
 * Gives each test a temporary folder and points both ways of reading settings into it: QSettings
 * through the path set in SetUp, and SettingsFile through a path worked out on each call. The
 * handshake methods use the second.
 */
#include "store_fixture.h"

#include "test_files.h"

#include <QFile>
#include <QSettings>

// Qt's settings class, with which tests write what another program would, looks where the
// windows' settings are.
void StoreFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // This path holds for the whole process, so each test sets it anew to its own folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path("settings"));
}

SettingsFile StoreFixture::settings() const {
    return SettingsFile(
        Settings::filePathFor(QFile::encodeName(path("settings")).constData(), nullptr));
}

QString StoreFixture::path(const QString& fileName) const {
    return dir.filePath(fileName);
}

QByteArray StoreFixture::fileBytes(const QString& fileName) const {
    return readFileBytesIfAny(path(fileName));
}

Settings::HandshakeStep StoreFixture::handshake() const {
    return static_cast<Settings::HandshakeStep>(settings().handshake());
}

void StoreFixture::storeHandshakeValue(int value) const {
    settings().writeInteger("novoplan", "novoplan", value);
}
