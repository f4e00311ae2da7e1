#include "BackupForm.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStorageInfo>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "AsciiText.h"
#include "DataArchive.h"
#include "DataTypes.h"
#include "DialogSeam.h"
#include "ErrorText.h"
#include "FileUtil.h"
#include "FolderComboBox.h"
#include "IOError.h"
#include "LogWriter.h"
#include "NetBackupAndRestore.h"
#include "SlotGuard.h"
#include "UpperCaseInput.h"
#include "WarningForm.h"
#include "WinColor.h"

TBackupForm* BackupForm = nullptr;

namespace fs = std::filesystem;

namespace {

constexpr const char* Unit = "TBackupForm";

QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& caption, const QRect& at)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setGeometry(at);
    QFont f("Arial");
    f.setPixelSize(13);
    b->setFont(f);
    return b;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool IsZip(const fs::path& p) { return SameTextAscii(p.extension().string(), ".zip"); }

// Why a name cannot name a new archive (no folder parts, nothing hidden, no control
// characters); empty when it can.
QString ArchiveNameFault(const QString& name)
{
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }))
        return "Yedek adı geçersiz: satır sonu, sekme gibi denetim karakterleri içeremez.";
    const QString t = name.trimmed();
    if (t.isEmpty() || t.contains('/') || t.contains('\\') || t.startsWith('.'))
        return "Yedek adı geçersiz: klasör işareti (/ veya \\) içeremez ve nokta ile başlayamaz.";
    return {};
}

} // namespace

TBackupForm::TBackupForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName("BackupForm");
    setWindowTitle("YEDEKLEME VE YEDEKTEN GERİ ALMA");
    SetClientSize(420, 370);
    SetEnterPressesFocusedButton(true); // speed buttons take no Enter of their own
    FillSilver();
    BackupFileCount = BackupListSize;

    DriveComboBox1 = new TFolderComboBox(this);
    DriveComboBox1->setObjectName("DriveComboBox1");
    DriveComboBox1->setGeometry(8, 9, 210, 24);
    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setGeometry(6, 37, 210, 182);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName("FileListBox1");
    FileListBox1->setGeometry(219, 8, 193, 211);
    Label2 = new QLabel("Yedekleme yapmak için dosya adını yazıp Kaydet'e tıklayın", this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    Label2->setGeometry(8, 221, 210, 32);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(6, 255, 210, 22);
    Edit1->setMaxLength(30);
    // A pasted line break or tab becomes a blank, as in every one-line field.
    TUpperCaseInput::KeepOneLine(Edit1);
    QPalette ep = Edit1->palette();
    ep.setColor(QPalette::Base, WinColor(clMoneyGreen));
    Edit1->setPalette(ep);
    btnSave = SpeedButton(this, "btnSave", "Kaydet", QRect(96, 282, 120, 31));
    btnUndo = SpeedButton(this, "btnUndo", "Geri Al", QRect(291, 225, 120, 31));
    btnDel = SpeedButton(this, "btnDel", "Sil", QRect(291, 260, 120, 31));
    btnClose = SpeedButton(this, "btnClose", "Kapat", QRect(292, 331, 120, 31));

    GuardConnect(btnSave, &QToolButton::clicked, this, [this] { btnSaveClick(); });
    GuardConnect(btnUndo, &QToolButton::clicked, this, [this] { btnUndoClick(); });
    GuardConnect(btnDel, &QToolButton::clicked, this, [this] { btnDelClick(); });
    GuardConnect(btnClose, &QToolButton::clicked, this, [this] { SetModalResult(FModalResult); });
    GuardConnect(Edit1, &QLineEdit::textChanged, this, [this] { UpdateBackupButtons(); });
    GuardConnect(FileListBox1, &QListWidget::itemSelectionChanged, this, [this] { UpdateBackupButtons(); });
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        Guarded(this, [&] { SetDirectory(item->data(Qt::UserRole).toString().toStdString()); });
    });
    connect(DriveComboBox1, &QComboBox::activated, this, [this](int index) {
        Guarded(this, [&] { SetDirectory(DriveComboBox1->itemData(index).toString().toStdString()); });
    });
}

void TBackupForm::FormActivate()
{
    FModalResult = 2;
    DriveComboBox1->clear();
    std::vector<QString> roots{"/"};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !v.isReadOnly()) roots.push_back(v.rootPath());
    roots.push_back(Q(RootFolder()));
    for (const QString& r : roots) {
        const QString folder = r.endsWith('/') ? r : r + "/";
        if (DriveComboBox1->findData(folder) < 0) DriveComboBox1->addItem(QDir::toNativeSeparators(folder), folder);
    }
    SetDirectory(DataPath);
    Edit1->clear();
    UpdateBackupButtons();
}

int TBackupForm::FormClose(int) { return FModalResult; }

void TBackupForm::SetDirectory(const std::string& folder)
{
    directory_ = WithSlash(folder);
    // The drive of the folder: the longest root that holds it.
    int best = -1;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const std::string root = DriveComboBox1->itemData(i).toString().toStdString();
        if (directory_.rfind(root, 0) == 0 &&
            (best < 0 || root.size() > DriveComboBox1->itemData(best).toString().toStdString().size()))
            best = i;
    }
    if (best >= 0) DriveComboBox1->setCurrentIndex(best);
    FillDirectories();
    RefreshFiles();
}

void TBackupForm::FillDirectories()
{
    DirectoryListBox1->clear();
    // The folders above and the folder itself, then its subfolders, as a folder list shows them.
    std::vector<fs::path> chain;
    for (fs::path p = fs::path(directory_).parent_path(); !p.empty(); p = p.parent_path()) {
        chain.push_back(p);
        if (p == p.root_path()) break;
    }
    std::reverse(chain.begin(), chain.end());
    int depth = 0;
    for (const fs::path& p : chain) {
        const QString name = p == p.root_path() ? QString("/") : Q(p.filename().string());
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + name, DirectoryListBox1);
        item->setData(Qt::UserRole, Q(WithSlash(p.string())));
        ++depth;
    }
    if (DirectoryListBox1->count() > 0) DirectoryListBox1->setCurrentRow(DirectoryListBox1->count() - 1);
    std::vector<std::string> subs;
    std::error_code ec;
    for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code dirEc;
        if (it->is_directory(dirEc)) subs.push_back(it->path().filename().string());
    }
    std::sort(subs.begin(), subs.end(), [](const std::string& a, const std::string& b) {
        return QString::compare(Q(a), Q(b), Qt::CaseInsensitive) < 0;
    });
    for (const std::string& s : subs) {
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + Q(s), DirectoryListBox1);
        item->setData(Qt::UserRole, Q(directory_ + s + "/"));
    }
}

void TBackupForm::RefreshFiles()
{
    const QString selected = FileListBox1->currentItem() != nullptr ? FileListBox1->currentItem()->text() : QString();
    FileListBox1->clear();
    std::vector<QString> names;
    std::error_code ec;
    for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && IsZip(it->path())) names.push_back(Q(it->path().filename().string()));
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    for (const QString& n : names) new QListWidgetItem(n, FileListBox1);
    const auto found = FileListBox1->findItems(selected, Qt::MatchExactly);
    if (!selected.isEmpty() && !found.isEmpty()) FileListBox1->setCurrentItem(found.front());
    UpdateBackupButtons();
}

std::string TBackupForm::SelectedFile() const
{
    const QListWidgetItem* item = FileListBox1->currentItem();
    if (item == nullptr || !item->isSelected()) return {};
    return directory_ + item->text().toStdString();
}

void TBackupForm::UpdateBackupButtons()
{
    btnSave->setEnabled(!Edit1->text().isEmpty());
    const bool any = !SelectedFile().empty();
    btnUndo->setEnabled(any);
    btnDel->setEnabled(any);
}

void TBackupForm::btnSaveClick()
{
    if (Edit1->text().isEmpty()) return;
    if (const QString fault = ArchiveNameFault(Edit1->text()); !fault.isEmpty()) {
        ShowWarning(fault);
        return;
    }
    const std::string archive = directory_ + Edit1->text().toStdString() + ".zip";
    SetBackupFileNames(DataPath);
    WriteSizesFile(DataPath);
    WriteLog(Unit, "btnSaveClick", "Veriler \"" + archive + "\" konumuna yedeklenecek!");
    PackDataFiles(archive);
    RefreshFiles();
    Edit1->clear();
    WriteLog(Unit, "btnSaveClick", "Veriler yedeklendi.");
}

void TBackupForm::btnUndoClick()
{
    const std::string archive = SelectedFile();
    if (archive.empty()) return;
    WriteLog(Unit, "btnUndoClick", "Veriler \"" + archive + "\" konumundan geri yüklenecek!");
    RestoreDataArchive(DataPath, archive);
    // Shown with both buttons, as the warning form is when driven directly; either answer closes it.
    static_cast<void>(AskWarning("Geri alma işlemi tamamlanmıştır."));
    FModalResult = 1;
    WriteLog(Unit, "btnUndoClick", "Veriler geri yüklendi.");
    RefreshFiles();
}

void TBackupForm::btnDelClick()
{
    const std::string archive = SelectedFile();
    if (archive.empty()) return;
    const std::string text = "\"" + archive + "\" konumundaki yedek silinecek!";
    if (AskWarning(text + "\r\rDevam etmek istiyormusunuz?")) {
        WriteLog(Unit, "btnDelClick", text);
        std::error_code ec;
        if (!fs::remove(archive, ec)) {
            RefreshFiles();
            throw EIOError("Yedek silinemedi: \"" + archive + "\"" + (ec ? " (" + SystemErrorText(ec) + ")" : ""),
                           archive);
        }
        WriteLog(Unit, "btnDelClick", "Yedek silindi.");
    }
    RefreshFiles();
}
