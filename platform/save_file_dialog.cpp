/*
 * Completes the chosen name with the suffix at the moment of accepting, then lets QFileDialog do
 * its usual checks on the completed name.
 */
#include "save_file_dialog.h"

#include <QFileInfo>

SaveFileDialog::SaveFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                               const QString& suggestedName, const QString& filter,
                               const QString& suffix)
    : QFileDialog(parent, caption, folder, filter), suffix(suffix) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    selectFile(suggestedName);
}

QString SaveFileDialog::chosenPath() const {
    // Gives an empty string when nothing is selected, where indexing would fail.
    return selectedFiles().value(0);
}

void SaveFileDialog::accept() {
    const QString chosen = chosenPath();
    // A folder is opened, not saved into.
    if (!chosen.isEmpty() && !QFileInfo(chosen).isDir()) {
        // The name field takes a new name only while it has no focus.
        setFocus();
        selectFile(withSuffix(chosen, suffix));
    }
    // The question about replacing a file is asked in here, so the name must be complete by now.
    QFileDialog::accept();
}

QString withSuffix(const QString& path, const QString& suffix) {
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return path;
    // Another suffix is kept, not replaced: "plan.txt" with "pdf" becomes "plan.txt.pdf".
    return path + QLatin1Char('.') + suffix;
}
