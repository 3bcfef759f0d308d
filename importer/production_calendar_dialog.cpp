/*
 * Shows which years of a chosen country's calendar came from user files and lets another file be
 * added. A change of country and a finished addition both end in showAddedYears, which loads the
 * calendar from the store folder afresh, so the list keeps no record of its own to go stale. The
 * button's path runs from addFileClick, which asks for a file, to addFile, which reads it, checks
 * its size, parses it and keeps its days for the country in the box. Both ways go through
 * runGuarded, since the steps below them can throw.
 */
#include "production_calendar_dialog.h"

#include "plain_file.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <platform/dialogs.h>
#include <platform/error_boundary.h>
#include <platform/production_calendar_loader.h>
#include <platform/qt_text.h>
#include <platform/recent_folder.h>
#include <platform/window_look.h>
#include <store/calendar_countries.h>
#include <store/dates.h>
#include <store/production_calendar.h>
#include <utility>
#include <vector>

namespace {

const QString kTitle = QStringLiteral("Производственный календарь");
const QString kCountryLabel = QStringLiteral("Страна:");
const QString kYearsLabel =
    QStringLiteral("Годы, добавленные из файлов (они заменяют годы из поставки):");
const QString kAddedYear = QStringLiteral("%1 — из файла \"%2\"");
const QString kNoYearsAdded = QStringLiteral("Добавленных годов нет.");
const QString kFormsHint = QStringLiteral(
    "Файл — таблица в форме поставляемых календарей (.tsv) или общая форма XML (.xml).");
const QString kAddFile = QStringLiteral("Добавить из файла…");
const QString kOpenCaption = QStringLiteral("Производственный календарь из файла");
const QString kCalendarFilter =
    QStringLiteral("Производственный календарь (*.tsv *.xml *.txt);;Все файлы (*)");
const QString kYearsAdded =
    QStringLiteral("Годы производственного календаря (%1), добавленные из файла \"%2\": %3.");
const QString kTooBig =
    QStringLiteral("Файл \"%1\" слишком велик для производственного календаря (больше %2 КБ).");

// The countries whose calendars may be added: every one but "no calendar".
constexpr std::array kAddableCountries = {CalendarCountry::Russia, CalendarCountry::Belarus,
                                          CalendarCountry::Kazakhstan};
// Signed, as readPlainFile's limit and QByteArray's size are, so that the comparison in addFile
// mixes no signed and unsigned numbers.
constexpr auto kMaxCalendarBytes = static_cast<qint64>(kMaxCalendarFileBytes);
constexpr int kSpacing = 8;
constexpr QSize kInitialSize(440, 300);

// The store tells the form by its first sign, so that a file named either way is read as what
// it holds.
std::vector<ProductionDay> readAddedFile(const QString& path, const QByteArray& bytes) {
    // The reader gets a view of the bytes, not a copy, and only the file's name without its
    // folders.
    return readCalendarFile({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size())},
                            toUtf8(QFileInfo(path).fileName()));
}

// Years 2026 and 2027 become "2026, 2027"; an empty list gives an empty text.
QString yearsText(const std::vector<int>& years) {
    QStringList texts;
    for (int year : years)
        texts << QString::number(year);
    return texts.join(QStringLiteral(", "));
}

} // namespace

ProductionCalendarDialog::ProductionCalendarDialog(Dialogs& dialogs, RecentFolder& fileFolder,
                                                   std::filesystem::path storeFolder,
                                                   QWidget* parent)
    : QDialog(parent), dialogs(dialogs), fileFolder(fileFolder),
      storeFolder(std::move(storeFolder)) {
    setObjectName(QStringLiteral("ProductionCalendarDialog"));
    setWindowTitle(kTitle);
    setFont(windowFont());
    paintAsWindow(*this);
    createControls();
    resize(kInitialSize);
    // The controls must exist by now, since the list is filled for the country that the box shows.
    runGuarded(dialogs, this, [this] { showAddedYears(); });
}

CalendarCountry ProductionCalendarDialog::chosenCountry() const {
    // The box's index serves directly as the index into kAddableCountries. A box without a choice
    // has index -1, which is taken as the first country.
    return kAddableCountries[static_cast<std::size_t>(std::max(countryBox->currentIndex(), 0))];
}

void ProductionCalendarDialog::createControls() {
    countryBox = new QComboBox(this);
    countryBox->setObjectName(QStringLiteral("countryBox"));
    // Added in the array's order, which chosenCountry relies on.
    for (CalendarCountry country : kAddableCountries)
        countryBox->addItem(toQString(calendarCountryName(country)));
    paintAsField(*countryBox);
    yearList = new QListWidget(this);
    yearList->setObjectName(QStringLiteral("yearList"));
    // A long path wraps within the list, so that the year stays in view beside it.
    yearList->setWordWrap(true);
    yearList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paintAsField(*yearList);
    auto* yearsLabel = new QLabel(kYearsLabel, this);
    yearsLabel->setObjectName(QStringLiteral("yearsLabel"));
    yearsLabel->setWordWrap(true);

    auto* formsHint = new QLabel(kFormsHint, this);
    formsHint->setObjectName(QStringLiteral("formsHint"));
    formsHint->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The action role leaves the dialog open after a click, so that several files can be added in
    // turn; Close has the reject role and ends it.
    addFileButton = buttons->addButton(kAddFile, QDialogButtonBox::ActionRole);
    addFileButton->setObjectName(QStringLiteral("addFileButton"));
    QPushButton* closeButton = buttons->button(QDialogButtonBox::Close);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // As every other button of the programs: text alone.
    closeButton->setIcon(QIcon());

    auto* country = new QFormLayout;
    country->addRow(kCountryLabel, countryBox);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    layout->setSpacing(kSpacing);
    layout->addLayout(country);
    layout->addWidget(yearsLabel);
    // The stretch gives the list all the spare height when the dialog grows.
    layout->addWidget(yearList, 1);
    layout->addWidget(formsHint);
    layout->addWidget(buttons);

    // Connected after the box is filled: the first item added to an empty box changes its index
    // from -1 to 0, which would otherwise load the calendar before the constructor asks for it.
    connect(countryBox, &QComboBox::currentIndexChanged, this,
            [this] { runGuarded(dialogs, this, [this] { showAddedYears(); }); });
    connect(addFileButton, &QPushButton::clicked, this, &ProductionCalendarDialog::addFileClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Clears the list before loading, so that when the load throws, the years of the country chosen
// before do not stay under the new one.
void ProductionCalendarDialog::showAddedYears() {
    yearList->clear();
    const ProductionCalendar calendar = loadProductionCalendar(chosenCountry(), storeFolder);
    // Each year in the store's range is asked for its source, so the list comes out in ascending
    // order, with shipped years left out. The year is put into the text before the origin, so a
    // "%1" within a path is left as it is.
    for (int year = kEarliestYear; year <= kLatestYear; ++year)
        if (calendar.sourceOf(year) == YearSource::UserFile)
            yearList->addItem(kAddedYear.arg(year).arg(toQString(calendar.originOf(year))));
    // The line that stands for an empty list has no flags, so it can be neither selected nor taken
    // for a year. The list given as its parent owns it.
    if (yearList->count() == 0)
        (new QListWidgetItem(kNoYearsAdded, yearList))->setFlags(Qt::NoItemFlags);
}

void ProductionCalendarDialog::addFileClick() {
    // What readPlainFile throws for an unreadable file passes through addFile and ends here. An
    // empty path, as after a cancelled choice, adds nothing.
    runGuarded(dialogs, this, [this] {
        const QString path =
            dialogs.openFileName(this, kOpenCaption, fileFolder.path(), kCalendarFilter);
        fileFolder.remember(path);
        if (!path.isEmpty())
            addFile(path);
    });
}

// The file is read whole before anything is kept, so that a damaged one changes nothing.
void ProductionCalendarDialog::addFile(const QString& path) {
    const QByteArray bytes = readPlainFile(path, kMaxCalendarBytes);
    // readPlainFile returns at most one byte over the limit, so a greater size means a file that
    // is too big, however long it really is.
    if (bytes.size() > kMaxCalendarBytes) {
        dialogs.error(this, kTooBig.arg(path).arg(kMaxCalendarBytes / 1024));
        return;
    }
    // Parsing stands before addUserCalendar, the first step that keeps anything. The country comes
    // from the box and not from the parsed days, and the full path goes along with them.
    const std::vector<ProductionDay> days = readAddedFile(path, bytes);
    const std::vector<int> years =
        addUserCalendar(userCalendarFolder(storeFolder), chosenCountry(), days, toUtf8(path));
    showAddedYears();
    // The three texts are put in by one call, so a "%3" within the path is not mistaken for the
    // place of the years.
    dialogs.message(this, kYearsAdded.arg(countryBox->currentText(), path, yearsText(years)));
}
