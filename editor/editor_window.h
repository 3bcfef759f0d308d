#pragma once

#include <QDir>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <platform/opened_handshake.h>
#include <store/colors.h>
#include <store/dates.h>
#include <store/records.h>
#include <store/schedule_store.h>
#include <store/settings.h>

class Dialogs;
namespace Ui {
class EditorWindow;
}

// The slot that the command line asks to change (kEditSlotOption and its number); 0 for a value
// that is no number, which no slot has; nullopt without the option.
std::optional<int> editedSlotArgument(const QStringList& arguments);

// What the wizard has collected; nothing of it is stored until the save.
struct EditorState {
    // Entry k − 1 is the k-th work mode entered.
    std::array<rezhrec, kMaxModes> ModeTable{};
    // The number of the mode being entered; once it is stored, the number of modes stored.
    int ModeCount = 1;
    // Entry 0: the cycle day being composed, once it is stored the cycle length.
    // Entries 1 to 16: the mode number of each cycle day.
    std::array<std::uint16_t, kMaxCycleLength + 1> CycleDays{1};
};

// The editor's one window: a wizard that composes a new schedule (its name and first day, up to
// seven work modes, then the mode of each cycle day) in an EditorState and saves it into a free
// slot of the store. Opened on a stored schedule (editSlot), it starts from that schedule and
// saves it back into its slot with its day changes and hours.
class EditorWindow : public QWidget {
    Q_OBJECT
public:
    EditorWindow(Dialogs& dialogs, TodayFunction today, SettingsFile settings, QDir storeDirectory,
                 QWidget* parent = nullptr);
    ~EditorWindow() override;

    const EditorState& state() const { return editor; }
    // Loads the schedule of the slot (outside input: checked against the index and its file) and
    // steps through its cycle's days; false, with the failure told, when it cannot be edited.
    bool editSlot(int slot);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The wizard's steps, each with its own set of enabled controls.
    enum class Step {
        ModeEntry,
        ModeStored,
        ModeLimit,
        DayChoice,
        DayStored,
        CycleFull,
        StoredDay
    };

    void applyLook();
    void connectHandlers();
    void enableFor(Step step);

    void FormCreate();
    void FormActivate();
    void FormClose();
    void ComboBox_monthChange();
    void UpDown1Click();
    void Button_ch_cvetClick();
    void Button_rezh_addClick();
    void Button_add_rezhClick();
    void Button_rezh_okClick();
    void Edit_rezhClick();
    void Button_clearClick();
    void Button_exitClick();
    void Button_rasp_addClick();
    void Button_next_dayClick();
    void Button_glob_okClick();

    void ResetEditor();
    // ResetEditor without the handshake.
    void clearForm();
    void RefillDays();
    void DrawModeLine(const rezhrec& mode);

    void loadSchedule(int slot);
    void showLoaded(const rasprec& schedule);
    void drawModeLines();
    void refillCycleLines();
    void showStoredDay(int day);
    void recolorChosenMode();
    void fillModeChoices();

    // The menu of the stored schedule's modes and cycle, from the mode choice or the cycle's
    // lines, by the mouse or the menu key.
    void showEditMenu(QWidget& source, QPoint position);
    void cycleLineChosen();
    void renameChosenMode();
    void removeLastMode();
    void addCycleDay();
    void dropLastCycleDay();
    // After a change of the modes: their picture, their choices and the cycle's lines.
    void showChangedModes();
    void selectCycleLine(int day);

    void fillSwatch();
    void showDayCaption(int day);
    void saveSchedule();
    void saveBack();
    void finishSave();
    RemovedModeDays removedModeDaysFor(int keptModes);
    rasprec composedSchedule() const;
    ShowMessage showMessage();

    std::unique_ptr<Ui::EditorWindow> ui;
    Dialogs& dialogs;
    TodayFunction today;
    SettingsFile settings;
    OpenedHandshake openedHandshake{dialogs, settings};
    ScheduleStore store;
    EditorState editor;
    // The colour dialog's colour: black at start, then the colour last confirmed.
    TColor currentColor = 0;
    bool activatedOnce = false;

    // The schedule being edited, as read from its slot.
    struct EditedSchedule {
        ScheduleEntry entry;
        rasprec stored;
        // Modes 1 to this are still the modes stored; a removed one lowers it, so that a mode
        // added in its place starts without its days and working time.
        int keptModes = 0;
    };
    std::optional<EditedSchedule> edited;
    // The stored cycle day being looked at, 1 to the cycle length; 0 once the cycle is composed
    // anew, as for a new schedule.
    int storedDay = 0;
    Step shownStep = Step::ModeEntry;
};
