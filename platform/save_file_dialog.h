#pragma once

#include <QFileDialog>
#include <QString>

// The windows' save dialog. A name typed without the file's suffix, or with another one, gets
// the suffix before the dialog asks whether to replace an existing file, so that the question is
// asked of the file that is then written. Qt's own dialog, since a desktop's dialog would ask of
// the name as typed.
class SaveFileDialog : public QFileDialog {
public:
    // Starts in the folder with the suggested name; suffix: without its dot, as "pdf".
    SaveFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                   const QString& suggestedName, const QString& filter, const QString& suffix);

    // The file chosen, once the dialog is accepted.
    QString chosenPath() const;

protected:
    void accept() override;

private:
    QString suffix;
};

// The path as it is when it ends in "." and the suffix, in any case; else with them added.
QString withSuffix(const QString& path, const QString& suffix);
