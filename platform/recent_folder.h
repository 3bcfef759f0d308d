#pragma once

#include <QString>

// The folder that a window's file dialogs start in: the folder of the file last chosen in this
// run, at first the user's documents folder. Never a relative one, since the programs run in the
// store's folder and a dialog would open there.
class RecentFolder {
public:
    // The folder last chosen while it still exists; else the documents folder.
    QString path() const;
    // After a dialog gave this file.
    void remember(const QString& chosenFile);

private:
    QString last;
};

// The user's documents folder, or the home folder when it does not exist.
QString documentsFolder();
