#include "store_fixture.h"

#include "test_files.h"

#include <QFile>
#include <QSettings>

// The store's settings and Qt's settings class, with which tests write what another program
// would, both look there.
void StoreFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("settings")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path("settings"));
}

QString StoreFixture::path(const QString& fileName) const {
    return dir.filePath(fileName);
}

QByteArray StoreFixture::fileBytes(const QString& fileName) const {
    return readFileBytesIfAny(path(fileName));
}

Settings::HandshakeStep StoreFixture::handshake() const {
    return static_cast<Settings::HandshakeStep>(Settings::readHandshake());
}

void StoreFixture::storeHandshakeValue(int value) const {
    Settings::writeInteger("novoplan", "novoplan", value);
}
