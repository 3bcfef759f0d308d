/*
 * Keeps, for one calendar, what was last sent to the server, as a JSON file named after a hash of
 * the calendar's address. load builds the object from that file or starts empty, and record and
 * forget change the map in memory and then have save write the whole of it again. Reading problems
 * end in an empty state, while a StoreError in writing becomes a SyncError.
 */
#include "sync_state.h"

#include "server_address.h"
#include "sync_failure.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <store/file_access.h>
#include <store/user_folders.h>

namespace {

// Far above the state of any calendar, so that a damaged file is never read whole.
constexpr std::size_t kLargestStateFile = std::size_t{64} << 20;

const QString kCalendarKey = QStringLiteral("calendar");
const QString kResourcesKey = QStringLiteral("resources");
const QString kETagKey = QStringLiteral("etag");
const QString kSentKey = QStringLiteral("sent");

std::filesystem::path stateFile(const std::filesystem::path& folder, const QString& calendar) {
    // The hash makes a file name of fixed length out of any address; 32 hex digits are 16 bytes of
    // it.
    const QByteArray key =
        QCryptographicHash::hash(calendar.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return folder / (key.toStdString() + ".json");
}

std::map<QString, SentResource> readResources(const QJsonObject& resources) {
    std::map<QString, SentResource> sent;
    for (auto entry = resources.begin(); entry != resources.end(); ++entry) {
        const QJsonObject resource = entry.value().toObject();
        const QByteArray etag = resource.value(kETagKey).toString().toUtf8();
        const QByteArray hash = resource.value(kSentKey).toString().toLatin1();
        // A missing or non-string value reads as empty, so an entry lacking either half is dropped
        // and the resource counts as not recorded.
        if (!etag.isEmpty() && !hash.isEmpty())
            sent[entry.key()] = {etag, hash};
    }
    return sent;
}

} // namespace

SyncState::SyncState(std::filesystem::path stateFile, QString calendarAddress)
    : file(std::move(stateFile)), calendar(std::move(calendarAddress)) {}

SyncState SyncState::load(const std::filesystem::path& folder, const QUrl& calendarUrl) {
    // The address is stripped before it is hashed and stored, so a changed password leads to the
    // same file and is not written into it.
    const QString calendar = shownAddress(calendarUrl);
    SyncState state(stateFile(folder, calendar), calendar);
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = readReplacedFile(state.file, kLargestStateFile);
    } catch (const StoreError&) {
        return state;
    }
    if (!bytes)
        return state;
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(bytes->data()),
                                           static_cast<qsizetype>(bytes->size())))
            .object();
    // Bytes that are not JSON give an empty object. The stored address must match too, so a file
    // that belongs to another calendar is not taken for this one.
    if (root.value(kCalendarKey).toString() == calendar)
        state.sent = readResources(root.value(kResourcesKey).toObject());
    return state;
}

void SyncState::record(const QString& name, const SentResource& resource) {
    // The map changes before the file does: after a SyncError the entry stays in memory, and the
    // next save that succeeds writes it.
    sent[name] = resource;
    save();
}

void SyncState::forget(const QString& name) {
    // Forgetting an unknown name leaves the file untouched.
    if (sent.erase(name) > 0)
        save();
}

void SyncState::save() const {
    QJsonObject resources;
    for (const auto& [name, resource] : sent)
        resources.insert(name, QJsonObject{{kETagKey, QString::fromUtf8(resource.etag)},
                                           {kSentKey, QString::fromLatin1(resource.contentHash)}});
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{kCalendarKey, calendar}, {kResourcesKey, resources}}).toJson();
    try {
        // The folder may not exist before the first save, so it is made ahead of the replacement
        // file.
        if (!QDir().mkpath(QFile::decodeName(file.parent_path().c_str())))
            throwFileError(kWriteAction, file, ENOENT);
        ReplacementFile replacement(file);
        replacement.write({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size())});
        // The new content takes the old file's place at commit, after the write has gone through.
        replacement.commit();
    } catch (const StoreError& error) {
        throw SyncError({SyncFailureKind::StateUnwritable, QString::fromUtf8(error.what())});
    }
}

std::filesystem::path defaultStateFolder() {
    // Without a home the platform's idea of one, as Qt gives it.
    return stateFolderOf(userPlacesFromEnvironment())
        .value_or(std::filesystem::path(QFile::encodeName(QDir::homePath()).toStdString()) /
                  ".local" / "state" / "smenograd");
}

QByteArray contentHash(const QByteArray& body) {
    // Hex digits are plain ASCII, which is why save and readResources can pass the hash through
    // Latin-1 unchanged.
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}
