/*
 * Lets the user give each class an Excel workbook from one folder, then starts the import.
 * FormActivate rebuilds the class rows from ClssList, clears stored paths whose file is gone, and
 * lists the folder's workbooks. Double-clicking a file or a class calls Assign, which writes the
 * selected file's path into the selected class's filepathstr only when neither one is taken. "Sil"
 * and "Tümünü Sil" clear paths, and "Veri Al" saves everything and opens DataReportForm, which
 * reads the assigned workbooks. ClssNo follows the grid's current row and is re-read through
 * ClssGridClick after any row change.
 */
#include "DataLoadForm.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <filesystem>

#include "DataReportForm.h"
#include "DataTypes.h"
#include "DialogSeam.h"
#include "ExcOptForm.h"
#include "GridBuilder.h"
#include "GridSetup.h"
#include "IOFiles.h"
#include "ImportText.h"
#include "ShownValue.h"
#include "SlotGuard.h"
#include "WarningForm.h"

TDataLoadForm* DataLoadForm = nullptr;

namespace {

// setAutoDefault(false) keeps a focused button from becoming the dialog's default, so Enter does
// not press it.
QPushButton* MakeButton(const QString& text, const char* name, QWidget* form)
{
    auto* b = new QPushButton(text, form);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The path when the file exists, else empty.
std::string ExistingPath(const std::string& path)
{
    // The non-throwing overload is used, so an unreadable path counts as missing instead of
    // raising an exception; a directory counts as missing too.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

} // namespace

TDataLoadForm::TDataLoadForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("DataLoadForm"));
    setWindowTitle(QStringLiteral("EXCEL'DEN VERİ AL"));
    SetClientSize(691, 536);
    ExcOptForm = new TExcOptForm(this);
    DataReportForm = new TDataReportForm(this);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ShowValueOnly(*Edit1, QStringLiteral("Klasör, yanındaki \"Bul\" düğmesiyle seçilir."));
    Label1 = MakeButton(QStringLiteral("Bul"), "Label1", this);
    Label1->setFlat(true);
    Label1->setFixedWidth(40);
    OptionBtn = MakeButton(QStringLiteral("..."), "OptionBtn", this);
    OptionBtn->setToolTip(QStringLiteral("Ayarlar"));
    OptionBtn->setFixedWidth(28);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));

    cl_obj.Kind = ViewKind::Classes;
    cl_obj.ColKind = {0, 1, 5};
    ClssGrid = MakeGrid(this, cl_obj, {"ClssGrid", QRect(), {30, 80, 330}});
    // The current-row signal is used rather than clicks, so keyboard moves also update ClssNo.
    connect(ClssGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guarded(this, [this] { ClssGridClick(); }); });
    GuardConnect(ClssGrid, &QTableView::doubleClicked, this, [this] { ClssGridDoubleClick(); });
    GuardConnect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this] { FileDoubleClick(); });

    SpeedButton1 = MakeButton(QStringLiteral("Veri Al"), "SpeedButton1", this);
    SpeedButton3 = MakeButton(QStringLiteral("Tümünü Sil"), "SpeedButton3", this);
    DelBtn = MakeButton(QStringLiteral("Sil"), "DelBtn", this);
    SpeedButton2 = MakeButton(QStringLiteral("Ayarlar"), "SpeedButton2", this);
    CloseBtn = MakeButton(QStringLiteral("Kapat"), "CloseBtn", this);
    GuardConnect(Label1, &QPushButton::clicked, this, [this] { FindBtnClick(); });
    // Both Label1 and OptionBtn open the file chooser; the settings dialog is reached through
    // SpeedButton2.
    GuardConnect(OptionBtn, &QPushButton::clicked, this, [this] { FindBtnClick(); });
    GuardConnect(SpeedButton1, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
    GuardConnect(SpeedButton3, &QPushButton::clicked, this, [this] { DelAllBtnClick(); });
    GuardConnect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    GuardConnect(SpeedButton2, &QPushButton::clicked, this, [this] { OptionsBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Edit1, 1);
    folderRow->addWidget(Label1);
    folderRow->addWidget(OptionBtn);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Sınıflarınızın bulunduğu klasörü seçin"), this));
    left->addLayout(folderRow);
    left->addWidget(FileListBox1, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addWidget(ClssGrid, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton1, SpeedButton3, DelBtn, SpeedButton2}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}

// When the grid has no current row, the first class is selected, so ClssNo is set whenever a class
// exists. The folder is listed again so workbooks added since the last visit appear.
void TDataLoadForm::FormActivate()
{
    cl_obj.Headings = ClssHd;
    RefreshAssignments();
    cl_obj.Refresh();
    if (cl_obj.Row() == 0) cl_obj.SetRow(1);
    ClssGridClick();
    ShowFolder(folder_);
}

// Items is filled from index 1, and rows stop once HasRows reaches Items.Size(). The path check
// still runs for every class. Any class whose stored file no longer exists is left with an empty
// path, so it can take a file again.
void TDataLoadForm::RefreshAssignments()
{
    cl_obj.HasRows = 0;
    for (ClssType& c : ClssList) {
        if (cl_obj.HasRows < cl_obj.Items.Size()) cl_obj.Items[++cl_obj.HasRows] = c.No;
        c.filepathstr.Set(ExistingPath(c.filepathstr.Get()));
    }
}

std::string TDataLoadForm::FolderOfPath(const std::string& path)
{
    // The trailing separator is kept so SelectedFile can append a file name directly:
    // "C:\x\a.xlsx" gives "C:\x\". A bare name with no separator gives empty, which ShowFolder
    // treats as no folder.
    const std::size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

void TDataLoadForm::ShowFolder(const std::string& folder)
{
    folder_ = folder;
    Edit1->setText(QString::fromStdString(folder));
    FileListBox1->clear();
    if (folder.empty()) return;
    // Only readable .xls and .xlsx files are listed, sorted by name without regard to case.
    QStringList names = QDir(QString::fromStdString(folder))
                            .entryList({QStringLiteral("*.xls"), QStringLiteral("*.xlsx")},
                                       QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    FileListBox1->addItems(names);
    if (FileListBox1->count() > 0) FileListBox1->setCurrentRow(0);
}

std::string TDataLoadForm::SelectedFile() const
{
    const QListWidgetItem* item = FileListBox1->currentItem();
    // Empty when no file is selected, which makes Assign refuse.
    return item != nullptr ? folder_ + item->text().toStdString() : std::string();
}

bool TDataLoadForm::FileAssigned() const
{
    const std::string file = SelectedFile();
    for (const ClssType& c : ClssList)
        if (!c.filepathstr.Empty() && c.filepathstr.Get() == file) return true;
    return false;
}

void TDataLoadForm::ClssGridClick()
{
    const int row = cl_obj.Row();
    ClssNo = (row >= 1 && row <= cl_obj.HasRows) ? cl_obj.Items[row] : 0;
}

void TDataLoadForm::FindBtnClick()
{
    // The chosen file only supplies its folder, and every workbook of that folder is then listed.
    IO.SaveAll();
    const QString file =
        ChooseOpenFile(this, QStringLiteral("Aç"), QString::fromStdString(folder_), QStringLiteral("Excel|*.xls*"));
    if (file.isEmpty()) return;
    ShowFolder(FolderOfPath(file.toStdString()));
}

bool TDataLoadForm::Assign()
{
    ClssType* c = ClssList.ByNo(ClssNo);
    const std::string file = SelectedFile();
    // Each refusal here is silent: no class, no file, a file already held by a class, or a class
    // already holding a file.
    if (c == nullptr || file.empty() || FileAssigned() || !c->filepathstr.Empty()) return false;
    // When storing the path in the 250-character field would change it, the stored path would name
    // a different file, so the path is refused instead.
    if (AsStored<250>(file) != file) {
        ShowWarning("Dosyanın yolu 250 karakterden uzun olduğundan sınıfa atanamadı.");
        return false;
    }
    c->filepathstr.Set(file);
    return true;
}

void TDataLoadForm::FileDoubleClick()
{
    Assign();
    const int row = cl_obj.Row();
    // The class row moves down one whether or not Assign succeeded, except on the last row.
    // Double-clicking files in turn therefore fills consecutive classes.
    if (row >= 1 && row < cl_obj.HasRows) cl_obj.SetRow(row + 1);
    cl_obj.Repaint();
    ClssGridClick();
}

void TDataLoadForm::ClssGridDoubleClick()
{
    Assign();
    cl_obj.Repaint();
}

void TDataLoadForm::DelBtnClick()
{
    // Only the selected class loses its path; with no class selected nothing changes.
    if (ClssType* c = ClssList.ByNo(ClssNo)) c->filepathstr.Clear();
    cl_obj.Repaint();
}

void TDataLoadForm::DelAllBtnClick()
{
    // The paths of every listed class are cleared, and then the rows are rebuilt.
    for (int i = 1; i <= cl_obj.HasRows; ++i)
        if (ClssType* c = ClssList.ByNo(cl_obj.Items[i])) c->filepathstr.Clear();
    RefreshAssignments();
    cl_obj.Repaint();
    ClssGridClick();
}

void TDataLoadForm::OptionsBtnClick() { ShowModal(*ExcOptForm); }

void TDataLoadForm::ImportBtnClick()
{
    // Stale paths are cleared and everything is saved first, so DataReportForm reads only
    // workbooks that exist.
    RefreshAssignments();
    IO.SaveAll();
    ShowModal(*DataReportForm);
    cl_obj.Repaint();
}
