#pragma once
// The main window: it derives the folders and loads all data on its first
// activation, shows the current data set, opens every dialog from its tiles,
// buttons and pop-up menu, and saves all and writes the day's archive when it
// closes.
//
// Wiring a dialog: a tile, button or menu item opens its dialog through the
// opener registered under its object name; one without an opener does nothing.
//     MainForm->SetOpener("LessonPanel", [] { return ShowModal(*LessonForm); });
// The opener shows the dialog modally and returns its ModalResult. Everything
// around it (the tile's condition, saving before and reloading after) is done
// here. The names: LessonPanel, ClssPanel, RoomPanel, TeacherPanel, DLCPanel,
// ClLePanel, TeDisPanel, ClDisPanel, BackupPanel (tiles), ProgBtn,
// MaintenanceBtn, OptionBtn, btnSupport, btnCommunication, NetBtn (buttons)
// and VERAL1 (menu). The start-up wires them all in WireMainForm (AppForms.cpp).

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

#include "DataArchive.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class TTile;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    using TOpener = std::function<int()>;

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    void SetOpener(const QString& name, TOpener opener);
    bool HasOpener(const QString& name) const;

    // The date that names the day's archive.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };
    // Starts the update check of the timer; the check reports back through UpdateChecked.
    std::function<void(const std::string& basePath)> UpdateCheck;

    // Components
    QWidget* pnlLogo;
    QLabel* Image16;
    QLabel* NameLabel;
    QLabel* st_version;
    QLabel* webLabel;
    QWidget* barPnlTop;
    QToolButton* ProgBtn;
    QToolButton* MaintenanceBtn;
    QToolButton* OptionBtn;
    QPushButton* btnSupport;
    QPushButton* btnCommunication;
    QLabel* lblProgramAdi;
    TTile* LessonPanel;
    TTile* ClssPanel;
    TTile* RoomPanel;
    TTile* TeacherPanel;
    TTile* DLCPanel;
    TTile* ClLePanel;
    TTile* TeDisPanel;
    TTile* ClDisPanel;
    TTile* BackupPanel;
    QPushButton* NetBtn;
    QPushButton* ExitBtn;
    QLabel* lblTest;
    QMenu* PopupMenu1;
    QAction* VERAL1;
    QAction* x1;
    QTimer* tmrDownload;

    // Handlers
    void FormActivate();
    // Writes the data set's archive to archivePath (the day's archive, DayArchive).
    void BackupOnClose(const std::string& archivePath);
    void LessonImageClick();
    void ClssPanelClick();
    void RoomPanelClick();
    void TeacherPanelClick();
    void DLCPanelClick();
    void ClLePanelClick();
    void TeDisPanelClick();
    void ClDisPanelClick();
    void BackupPanelClick();
    void ProgBtnClick();
    void MaintenanceBtnClick();
    void OptionBtnClick();
    void btnSupportClick();
    void btnCommunicationClick();
    void NetBtnClick();
    void ExitBtnClick();
    void VERAL1Click();
    void x1Click();
    void webLabelClick();
    void tmrDownloadTimer();
    // The end of the update check: offers to close when a newer program has replaced this one,
    // naming it by programName, its file name as installed.
    void UpdateChecked(bool programUpdated, const std::string& programName);
    // The end of a check that found the program's file replaced from outside (a package
    // upgrade) since this program started: says so and offers to close, once per run.
    void ProgramReplacedOutside(const std::string& programName);

    // Whether a tile's condition holds now.
    static bool CanOpenLessonAssignment();
    static bool CanOpenExams();
    static bool CanOpenSeating();

    // The day's archive file name: 2024x03x07.zip.
    static std::string ArchiveName(const QDate& day);
    // What the user is told when the day's archive was not written: which, why, and that the data are saved.
    static QString DayArchiveFailure(const std::string& archiveName, const std::string& cause);
    // Where the close writes the day's archive: the day's newest, or, when a load of this run
    // found a file of the data set damaged, the day's next, keeping the newest as it was.
    TDayArchive DayArchive() const;
    // What a close after such a load tells: the archive kept, the one written, and where the
    // data set aside can come back from (earlier: the newest archive of an earlier day, when
    // none of the day was kept).
    static QString KeptArchiveText(const TDayArchive& day, const std::string& earlier);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildTop();
    void BuildTiles();
    void BuildBottom();
    // The dialog registered under the name, shown modally; mrCancel when none.
    int Open(const QString& name);
    // All data from disk, then the online backup's leftovers removed.
    void LoadAllData();
    // Saves first (while data are loaded), so nothing kept only in memory is lost, then reloads.
    void ReloadAll();
    // Closing: false when the user keeps the window open after a failed save. Saving and the
    // day's archive run beside a progress window that keeps drawing.
    bool FormClose();
    // The data set's "yedekler" folder, as it exists on disk.
    static std::string DayArchiveFolder();

    std::map<QString, TOpener> openers_;
    bool activated_ = false;
    bool closing_ = false; // FormClose is running
    bool replacedOutsideTold_ = false;
    // A backup dialog works on the data files directly: they were saved before it opened,
    // and a restore in it makes them newer than the lists in memory.
    bool filesInDialog_ = false;
};

extern TMainForm* MainForm;

// The maker's web page of webLabel.
extern const char* const MakerWebAddress;
