/*
 * Remembers one folder and checks it again at each request, so a folder deleted meanwhile gives
 * way to the documents folder.
 */
#include "recent_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString RecentFolder::path() const {
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return documentsFolder();
}

void RecentFolder::remember(const QString& chosenFile) {
    // An empty name, as a cancelled dialog gives, leaves the earlier folder in place.
    if (!chosenFile.isEmpty())
        last = QFileInfo(chosenFile).absolutePath();
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}
