#include "store_fixture.h"

#include "test_files.h"

#include <QSettings>

void StoreFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path("settings"));
}

QString StoreFixture::path(const QString& fileName) const {
    return dir.filePath(fileName);
}

QByteArray StoreFixture::fileBytes(const QString& fileName) const {
    return ReadFileBytesIfAny(path(fileName));
}
