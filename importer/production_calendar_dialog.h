#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <store/working_times.h>

class Dialogs;
class QComboBox;
class QListWidget;
class QPushButton;
class RecentFolder;

// The production calendar years that the user added, country by country, each with the file it
// came from, and the adding of a file of newer years: in the form of the shipped data or in the
// common XML form. The added years outrank the shipped ones; a damaged file is refused whole and
// nothing kept changes.
class ProductionCalendarDialog : public QDialog {
    Q_OBJECT
public:
    // The years are kept in the store folder's calendar folder. The open dialog starts in
    // fileFolder, which the import window shares.
    ProductionCalendarDialog(Dialogs& dialogs, RecentFolder& fileFolder,
                             std::filesystem::path storeFolder, QWidget* parent);

private:
    CalendarCountry chosenCountry() const;
    void createControls();
    void showAddedYears();
    void addFileClick();
    void addFile(const QString& path);

    Dialogs& dialogs;
    RecentFolder& fileFolder;
    std::filesystem::path storeFolder;
    QComboBox* countryBox = nullptr;
    QListWidget* yearList = nullptr;
    QPushButton* addFileButton = nullptr;
};
