#include "MainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>
#include <thread>

#include "BusyCursor.h"
#include "DataArchive.h"
#include "DataTypes.h"
#include "DialogSeam.h"
#include "FileUtil.h"
#include "Functions.h"
#include "IOFiles.h"
#include "LogWriter.h"
#include "OldFormatRun.h"
#include "SlotGuard.h"
#include "NetBackupAndRestore.h"
#include "StoreWork.h"
#include "Tile.h"
#include "WindowHints.h"
#include "TileIcons.h"
#include "WarningForm.h"
#include "WinColor.h"

TMainForm* MainForm = nullptr;
const char* const MakerWebAddress = "https://www.mirsol.example/";

namespace {

constexpr int ClientWidth = 800;
constexpr int ClientHeight = 680;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Shown while closing saves all and writes the day's archive: a line saying which,
// over a moving bar. The work runs on a worker thread meanwhile, so the window keeps
// drawing and never looks frozen. It cannot be closed by the user.
class TClosingProgress : public QDialog {
public:
    explicit TClosingProgress(QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName("ClosingProgress");
        setWindowTitle("Program kapatılıyor");
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        text_ = new QLabel(this);
        text_->setObjectName("lblStep");
        bar_ = new QProgressBar(this);
        bar_->setObjectName("barStep");
        bar_->setRange(0, 0); // no known end: the bar moves to and fro
        bar_->setTextVisible(false);
        layout->addWidget(text_);
        layout->addWidget(bar_);
        setFixedSize(380, 90);
    }

    // Runs work on a worker thread while this thread keeps the window alive (input to the
    // program waits); an exception of work is thrown again here.
    void Run(const QString& text, const std::function<void()>& work)
    {
        text_->setText(text);
        QEventLoop loop;
        std::exception_ptr failure;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        worker.join();
        if (failure) std::rethrow_exception(failure);
    }

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override { event->ignore(); }

private:
    QLabel* text_;
    QProgressBar* bar_;
};

QToolButton* TopButton(QWidget* parent, const char* name, const QString& caption, TileIcon icon, int left)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(QIcon(DrawTileIcon(icon, 64)));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setGeometry(left, 6, 104, 78);
    return b;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, TileIcon icon, const QRect& r)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setIcon(QIcon(DrawTileIcon(icon, 48)));
    b->setIconSize(QSize(24, 24));
    b->setGeometry(r);
    return b;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("MainForm");
    setWindowTitle("Pelorin");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, WinColor(clSilver));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f("Tahoma");
    f.setPixelSize(12);
    setFont(f);

    BuildTop();
    BuildTiles();
    BuildBottom();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    VERAL1 = PopupMenu1->addAction("VERİ AL");
    VERAL1->setObjectName("VERAL1");
    x1 = PopupMenu1->addAction("x");
    x1->setObjectName("x1");
    GuardConnect(VERAL1, &QAction::triggered, this, [this] { VERAL1Click(); });
    GuardConnect(x1, &QAction::triggered, this, [this] { x1Click(); });

    tmrDownload = new QTimer(this);
    tmrDownload->setObjectName("tmrDownload");
    tmrDownload->setInterval(1000);
    GuardConnect(tmrDownload, &QTimer::timeout, this, [this] { tmrDownloadTimer(); });
    tmrDownload->start();

    Guarded(this, [this] { FormCreate(); });
}

TMainForm::~TMainForm()
{
    if (MainForm == this) MainForm = nullptr;
}

void TMainForm::FormCreate()
{
    setFixedSize(ClientWidth, ClientHeight);
    lblTest->hide();
    lblProgramAdi->clear();
    st_version->setText("V" + Q(GetVersionString()));
}

void TMainForm::BuildTop()
{
    pnlLogo = new QWidget(this);
    pnlLogo->setObjectName("pnlLogo");
    pnlLogo->setGeometry(0, 0, 250, 124);

    Image16 = new QLabel(pnlLogo);
    Image16->setObjectName("Image16");
    Image16->setPixmap(DrawTileIcon(TileIcon::Logo, 56));
    Image16->setGeometry(12, 12, 56, 56);

    NameLabel = new QLabel("Pelorin", pnlLogo);
    NameLabel->setObjectName("NameLabel");
    NameLabel->setAlignment(Qt::AlignCenter);
    NameLabel->setGeometry(76, 14, 160, 52);
    NameLabel->setAutoFillBackground(true);
    QPalette np = NameLabel->palette();
    np.setColor(QPalette::Window, QColor(0, 128, 0));
    np.setColor(QPalette::WindowText, Qt::white);
    NameLabel->setPalette(np);
    QFont nf("Tahoma");
    nf.setPixelSize(30);
    nf.setBold(true);
    NameLabel->setFont(nf);

    st_version = new QLabel(pnlLogo);
    st_version->setObjectName("st_version");
    st_version->setGeometry(14, 74, 220, 18);

    webLabel = new QLabel(QString(MakerWebAddress).remove("https://").remove('/'), pnlLogo);
    webLabel->setObjectName("webLabel");
    webLabel->setGeometry(14, 94, 220, 18);
    webLabel->setCursor(Qt::PointingHandCursor);
    QPalette wp = webLabel->palette();
    wp.setColor(QPalette::WindowText, QColor(0, 0, 160));
    webLabel->setPalette(wp);
    QFont wf = webLabel->font();
    wf.setUnderline(true);
    webLabel->setFont(wf);
    webLabel->installEventFilter(this);

    barPnlTop = new QWidget(this);
    barPnlTop->setObjectName("barPnlTop");
    barPnlTop->setGeometry(256, 16, 330, 90);
    ProgBtn = TopButton(barPnlTop, "ProgBtn", "Programlar", TileIcon::Programs, 0);
    MaintenanceBtn = TopButton(barPnlTop, "MaintenanceBtn", "Dosya Bakımı", TileIcon::Maintenance, 110);
    OptionBtn = TopButton(barPnlTop, "OptionBtn", "Ayarlar", TileIcon::Options, 220);
    GuardConnect(ProgBtn, &QToolButton::clicked, this, [this] { ProgBtnClick(); });
    GuardConnect(MaintenanceBtn, &QToolButton::clicked, this, [this] { MaintenanceBtnClick(); });
    GuardConnect(OptionBtn, &QToolButton::clicked, this, [this] { OptionBtnClick(); });

    btnSupport = Button(this, "btnSupport", "Destek Talebi Oluştur", TileIcon::Support, QRect(600, 20, 186, 36));
    btnCommunication = Button(this, "btnCommunication", "İletişim", TileIcon::Contact, QRect(600, 64, 186, 36));
    GuardConnect(btnSupport, &QPushButton::clicked, this, [this] { btnSupportClick(); });
    GuardConnect(btnCommunication, &QPushButton::clicked, this, [this] { btnCommunicationClick(); });

    lblProgramAdi = new QLabel(this);
    lblProgramAdi->setObjectName("lblProgramAdi");
    lblProgramAdi->setAlignment(Qt::AlignCenter);
    lblProgramAdi->setGeometry(0, 132, ClientWidth, 26);
    QFont pf("Tahoma");
    pf.setPixelSize(16);
    pf.setBold(true);
    lblProgramAdi->setFont(pf);
}

void TMainForm::BuildTiles()
{
    struct Def {
        TTile** tile;
        const char* panel;
        const char* image;
        const char* caption;
        TileIcon icon;
        void (TMainForm::*click)();
    };
    const Def defs[] = {
        {&LessonPanel, "LessonPanel", "LessonImage", "Dersler", TileIcon::Lessons, &TMainForm::LessonImageClick},
        {&ClssPanel, "ClssPanel", "ClssImage", "Sınıflar", TileIcon::Classes, &TMainForm::ClssPanelClick},
        {&RoomPanel, "RoomPanel", "RoomImage", "Öğrenciler", TileIcon::Students, &TMainForm::RoomPanelClick},
        {&TeacherPanel, "TeacherPanel", "TeacherImage", "Öğrencilere\nDers Atanması", TileIcon::Assignment,
         &TMainForm::TeacherPanelClick},
        {&DLCPanel, "DLCPanel", "DLCImage", "Öğretmenler", TileIcon::Teachers, &TMainForm::DLCPanelClick},
        {&ClLePanel, "ClLePanel", "ClLeImage", "Sınav Salonları", TileIcon::Rooms, &TMainForm::ClLePanelClick},
        {&TeDisPanel, "TeDisPanel", "TeDisImage", "Sınav Tanımla", TileIcon::Exams, &TMainForm::TeDisPanelClick},
        {&ClDisPanel, "ClDisPanel", "ClDisImage", "Tarnivex", TileIcon::Seating, &TMainForm::ClDisPanelClick},
        {&BackupPanel, "BackupPanel", "BackupImage", "Yedekleme", TileIcon::Backup, &TMainForm::BackupPanelClick},
    };
    const int tops[] = {178, 328, 478};
    const int lefts[] = {103, 346, 589};
    int i = 0;
    for (const Def& d : defs) {
        auto* tile = new TTile(d.panel, d.image, d.caption, DrawTileIcon(d.icon, 144), this);
        tile->move(lefts[i % 3], tops[i / 3]);
        *d.tile = tile;
        const auto click = d.click;
        GuardConnect(tile, &TTile::clicked, this, [this, click] { (this->*click)(); });
        ++i;
    }
}

void TMainForm::BuildBottom()
{
    NetBtn = Button(this, "NetBtn", "Net Yedekleme", TileIcon::NetBackup, QRect(474, 632, 150, 36));
    ExitBtn = Button(this, "ExitBtn", "Programdan Çıkış", TileIcon::Exit, QRect(634, 632, 156, 36));
    GuardConnect(NetBtn, &QPushButton::clicked, this, [this] { NetBtnClick(); });
    GuardConnect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    lblTest = new QLabel("Test Servisi Çalışıyor", this);
    lblTest->setObjectName("lblTest");
    lblTest->setGeometry(12, 644, 220, 20);
    QPalette tp = lblTest->palette();
    tp.setColor(QPalette::WindowText, Qt::red);
    lblTest->setPalette(tp);
}

// ---- Openers ---------------------------------------------------------------

void TMainForm::SetOpener(const QString& name, TOpener opener)
{
    if (opener)
        openers_[name] = std::move(opener);
    else
        openers_.erase(name);
}

bool TMainForm::HasOpener(const QString& name) const { return openers_.count(name) != 0; }

int TMainForm::Open(const QString& name)
{
    const auto it = openers_.find(name);
    if (it == openers_.end()) return mrCancel;
    const TOpener opener = it->second; // an opener may replace itself
    return opener();
}

// ---- Activation and loading -------------------------------------------------

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt writes the window-manager hints while it maps the window, after this event.
    QTimer::singleShot(0, this, [this] { AskMinimiseAndCloseOnly(*this); });
    // Only the first showing loads; a dialog closing or the window coming back from the taskbar does not.
    if (activated_) return;
    activated_ = true;
    Guarded(this, [this] { FormActivate(); });
}

void TMainForm::FormActivate()
{
    TBusyCursor busy;
    lblProgramAdi->clear();
    CorvantisPath = ResolvePath(RootFolder() + "Mirsol/Corvantis/");
    BasePath = ResolvePath(RootFolder() + "Mirsol/Pelorin/");
    LoadAllData();
    const ProgType* current = ProgList.ByNo(CurrentProgNo);
    lblProgramAdi->setText(current != nullptr ? Q(current->Name.Get()) : QString());
    SetBackupFileNames(DataPath);
}

void TMainForm::LoadAllData()
{
    IO.LoadAll();
    DeleteTempFiles(); // the online backup's leftovers in this data set
    // Archives that a stopped copy of the program left half-written.
    if (const int removed = RemoveAbandonedArchives(DataPath); removed > 0)
        WriteLog("TMainForm", "LoadAllData", std::to_string(removed) + " yarım kalmış yedek dosyası silindi.");
    for (const std::string& warning : IO.LoadWarnings()) {
        WriteLog("TMainForm", "LoadAllData", warning);
        ShowWarning(Q(warning));
    }
}

void TMainForm::ReloadAll()
{
    if (IO.Loaded()) IO.SaveAll();
    FormActivate();
}

// ---- Tiles -----------------------------------------------------------------

bool TMainForm::CanOpenLessonAssignment() { return !StudentList.Empty() && !LessonList.Empty(); }
bool TMainForm::CanOpenExams() { return !CommonList.Empty() && !RoomList.Empty(); }
bool TMainForm::CanOpenSeating() { return !ExamList.Empty(); }

void TMainForm::LessonImageClick() { Open("LessonPanel"); }
void TMainForm::ClssPanelClick() { Open("ClssPanel"); }
void TMainForm::RoomPanelClick() { Open("RoomPanel"); }
void TMainForm::DLCPanelClick() { Open("DLCPanel"); }
void TMainForm::ClLePanelClick() { Open("ClLePanel"); }

void TMainForm::TeacherPanelClick()
{
    if (CanOpenLessonAssignment()) Open("TeacherPanel");
}

void TMainForm::TeDisPanelClick()
{
    if (CanOpenExams()) Open("TeDisPanel");
}

void TMainForm::ClDisPanelClick()
{
    if (CanOpenSeating()) Open("ClDisPanel");
}

void TMainForm::BackupPanelClick()
{
    if (!HasOpener("BackupPanel")) return;
    IO.SaveAll();
    {
        const QScopedValueRollback files(filesInDialog_, true);
        Open("BackupPanel");
    }
    LoadAllData(); // whatever the dialog did to the files
}

// ---- Buttons and menu ------------------------------------------------------

void TMainForm::ProgBtnClick()
{
    if (!HasOpener("ProgBtn")) return;
    // The dialog reads all data from disk when it opens. A data set that failed
    // to load holds nothing to save, and another one can still be chosen.
    if (IO.Loaded()) IO.SaveAll();
    if (Open("ProgBtn") == mrOk) ReloadAll();
}

void TMainForm::MaintenanceBtnClick()
{
    if (!HasOpener("MaintenanceBtn")) return;
    IO.SaveAll();
    if (Open("MaintenanceBtn") == mrOk) ReloadAll();
}

void TMainForm::OptionBtnClick()
{
    if (!HasOpener("OptionBtn")) return;
    if (IO.Loaded()) IO.LoadOption();
    if (Open("OptionBtn") == mrOk) ReloadAll();
}

void TMainForm::btnSupportClick() { Open("btnSupport"); }

void TMainForm::btnCommunicationClick() { Open("btnCommunication"); }

void TMainForm::NetBtnClick()
{
    if (!HasOpener("NetBtn")) return;
    IO.SaveAll();
    {
        const QScopedValueRollback files(filesInDialog_, true);
        Open("NetBtn");
    }
    LoadAllData();
}

void TMainForm::ExitBtnClick() { close(); }

void TMainForm::VERAL1Click()
{
    if (!HasOpener("VERAL1")) return;
    IO.SaveAll(); // the import reloads from disk when it ends
    Open("VERAL1");
    LoadAllData();
}

void TMainForm::x1Click()
{
    // Asks first; converts only when old files exist and the data set is empty.
    RunOldFormatConversion();
    ReloadAll();
}

void TMainForm::webLabelClick() { OpenWithShell(MakerWebAddress); }

void TMainForm::tmrDownloadTimer()
{
    if (closing_) return; // the check waits for a close that the user may yet call off
    tmrDownload->stop();
    tmrDownload->setInterval(60000);
    if (UpdateCheck) UpdateCheck(BasePath);
}

void TMainForm::UpdateChecked(bool programUpdated, const std::string& programName)
{
    if (!programUpdated || closing_) return;
    const QString text = Q(programName) +
                         " güncellendi. Güncel uygulamayı kullanmak için uygulamayı kapatıp açmanız gerekmektedir. "
                         "Uygulamayı şimdi kapatmak istiyormusunuz?";
    if (AskWarning(text)) close();
}

void TMainForm::ProgramReplacedOutside(const std::string& programName)
{
    // Every later check finds the same; the question is asked once.
    if (closing_ || replacedOutsideTold_) return;
    replacedOutsideTold_ = true;
    const QString text = Q(programName) +
                         " bu program açıkken bilgisayarda başka bir yoldan (örneğin bir paket güncellemesiyle) "
                         "güncellendi; sunucudaki sürüm kurulmadı. Güncel uygulamayı kullanmak için uygulamayı "
                         "kapatıp açmanız gerekmektedir. Uygulamayı şimdi kapatmak istiyor musunuz?";
    if (AskWarning(text)) close();
}

void TMainForm::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == webLabel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Guarded(this, [this] { webLabelClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Closing ---------------------------------------------------------------

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A close asked for while closing (the update prompt, the window manager) is the same close.
    if (closing_) {
        event->ignore();
        return;
    }
    // Closed behind a dialog (the update prompt's OK can do it while the online backup
    // works): the store's transfer ends first, and the program ends with this window
    // although the dialog is still open.
    const bool behindDialog = QApplication::activeModalWidget() != nullptr;
    if (StoreWorkRunning()) {
        WriteLog("TMainForm", "FormClose", "Sunucu işlemi sürerken program kapatıldı; işlem durduruldu.");
        EndStoreWork();
    }
    bool close = true;
    closing_ = true;
    Guarded(this, [&] { close = FormClose(); });
    closing_ = false;
    if (close) {
        event->accept();
        if (behindDialog) QCoreApplication::quit(); // ends the dialog's loop and every loop below it
    } else {
        event->ignore();
    }
}

bool TMainForm::FormClose()
{
    if (!IO.Loaded()) {
        // Nothing was loaded, so there is nothing to save; the files on disk stay as they are.
        WriteLog("TMainForm", "FormClose", "Veriler yüklenmediği için kayıt ve yedek yapılmadı.");
        return true;
    }
    TClosingProgress progress(this);
    progress.show();
    QString saveError;
    if (filesInDialog_) {
        // What memory holds is on disk already; saving it could undo a restore made since.
        WriteLog("TMainForm", "FormClose", "Yedekleme penceresi açıkken kapatıldı; veriler yeniden kaydedilmedi.");
    } else {
        TBusyCursor busy;
        try {
            progress.Run("Veriler kaydediliyor...", [] { IO.SaveAll(); });
        } catch (...) {
            saveError = ExceptionMessage(std::current_exception());
        }
    }
    if (!saveError.isEmpty()) {
        progress.hide();
        WriteLog("TMainForm", "FormClose", "SaveAll: " + saveError.toStdString());
        // The day's archive is not written over with files that may be half saved.
        return AskWarning(saveError + "\nVeriler kaydedilemedi. Program yine de kapatılsın mı?");
    }
    const TDayArchive day = DayArchive();
    const std::string name = std::filesystem::path(day.Path).filename().string();
    QString archiveError;
    {
        TBusyCursor busy;
        try {
            progress.Run("Günlük yedek alınıyor...", [this, &day] { BackupOnClose(day.Path); });
        } catch (const DataArchiveError& e) {
            WriteLog("TMainForm", "BackupOnClose", e.what());
            archiveError = DayArchiveFailure(name, e.Cause());
        } catch (...) {
            const QString error = ExceptionMessage(std::current_exception());
            WriteLog("TMainForm", "BackupOnClose", error.toStdString());
            archiveError = DayArchiveFailure(name, error.toStdString());
        }
    }
    progress.hide();
    if (!archiveError.isEmpty()) {
        ShowWarning(archiveError);
    } else if (IO.FoundDamaged(DataPath)) {
        const QString text = KeptArchiveText(
            day, day.Kept.empty() ? LatestDayArchiveBefore(DayArchiveFolder(), ArchiveName(Today())) : std::string());
        WriteLog("TMainForm", "BackupOnClose", text.toStdString());
        ShowWarning(text);
    }
    return true;
}

QString TMainForm::DayArchiveFailure(const std::string& archiveName, const std::string& cause)
{
    QString why = Q(cause);
    while (why.endsWith('.')) why.chop(1);
    return "Günlük yedek oluşturulamadı: bugünün yedeği (" + Q(archiveName) + ") yazılmadı.\nNeden: " + why +
           ".\nVerileriniz kaydedildi; yalnızca günlük yedek alınamadı.";
}

std::string TMainForm::ArchiveName(const QDate& day)
{
    return ZeroPad(day.year(), 4) + "x" + ZeroPad(day.month(), 2) + "x" + ZeroPad(day.day(), 2) + ".zip";
}

QString TMainForm::KeptArchiveText(const TDayArchive& day, const std::string& earlier)
{
    const QString damaged = "Bu veri setinin bir dosyası açılırken bozuk bulundu ve kenara alındı. ";
    const QString now = "Verilerin şimdiki hali ayrı bir yedeğe yazıldı: \"" + Q(day.Path) + "\".";
    if (!day.Kept.empty())
        return damaged + "Bugünün daha önceki yedeği korundu, üzerine yazılmadı: \"" + Q(day.Kept) + "\".\n" + now +
               "\nKenara alınan verileri \"Yedekleme\" penceresinde bu korunan yedekten geri alabilirsiniz.";
    const QString written =
        "Bugün daha önce alınmış bir yedek yoktu; verilerin şimdiki hali \"" + Q(day.Path) + "\" olarak yedeklendi.\n";
    if (earlier.empty())
        return damaged + written +
               "Bu veri setinin önceki günlerden kalmış bir günlük yedeği yok; kenara alınan veriler ancak başka bir "
               "yerde (bir bellekte ya da \"Net Yedekleme\" ile sunucuda) alınmış bir yedekten geri alınabilir.";
    return damaged + written + "Kenara alınan verileri \"Yedekleme\" penceresinde önceki bir yedekten geri " +
           "alabilirsiniz; en yenisi: \"" + Q(earlier) + "\".";
}

std::string TMainForm::DayArchiveFolder() { return ResolvePath(DataPath + "yedekler/"); }

TDayArchive TMainForm::DayArchive() const
{
    return ChooseDayArchive(DayArchiveFolder(), ArchiveName(Today()), IO.FoundDamaged(DataPath));
}

void TMainForm::BackupOnClose(const std::string& archivePath)
{
    CreateDir(DayArchiveFolder());
    SetBackupFileNames(DataPath);
    WriteSizesFile(DataPath);
    PackDataFiles(archivePath);
}
