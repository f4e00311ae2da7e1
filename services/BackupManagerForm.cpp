#include "BackupManagerForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "AWS3ClientNetBackup.h"
#include "BackupListOrder.h"
#include "BusyCursor.h"
#include "DialogSeam.h"
#include "DataTypes.h"
#include "FileUtil.h"
#include "Functions.h"
#include "NetBackupAndRestore.h"
#include "SlotGuard.h"
#include "WarningForm.h"
#include "WinColor.h"

TfrmBackupManager* frmBackupManager = nullptr;

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption,
                    QStyle::StandardPixmap picture = QStyle::SP_CustomBase)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (picture != QStyle::SP_CustomBase) {
        b->setIcon(parent->style()->standardIcon(picture));
        b->setIconSize(QSize(24, 24));
    }
    return b;
}

std::string Std(const QString& s) { return s.toStdString(); }

// What an empty listing says: that there are no backups, unless the store had entries that
// were left out for their dates; then how many, so that nobody takes them for lost.
QString NothingListedText(std::int64_t undated)
{
    if (undated <= 0) return "Listelenecek veri yedeği bulunamadı.";
    return "Sunucuda bu kurum koduna ait " + QLocale(QLocale::Turkish, QLocale::Turkey).toString(qlonglong{undated}) +
           " dosya var, ancak kayıt tarihleri okunamadığı için listeye alınmadı; listelenecek başka veri yedeği "
           "bulunamadı.";
}

} // namespace

TfrmBackupManager::TfrmBackupManager(QWidget* parent) : TBaseForm(parent)
{
    setObjectName("frmBackupManager");
    setWindowTitle("Program Yedekleri");
    SetClientSize(537, 604);
    SetEnterPressesFocusedButton(true); // its buttons take no Enter of their own
    MarkerFile = [] { return MarkerFileNameFor(ExePath()); };

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);

    pnlKurumKodu = new QWidget(this);
    pnlKurumKodu->setObjectName("pnlKurumKodu");
    pnlKurumKodu->setFixedHeight(43);
    auto* codeRow = new QHBoxLayout(pnlKurumKodu);
    Label1 = new QLabel("Kurum Kodu :", pnlKurumKodu);
    Label1->setObjectName("Label1");
    edtKurumKodu = new QLineEdit(pnlKurumKodu);
    edtKurumKodu->setObjectName("edtKurumKodu");
    edtKurumKodu->setFixedWidth(121);
    edtKurumKodu->setMaxLength(12);
    edtKurumKodu->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,12}"), edtKurumKodu));
    btnListele = Button(pnlKurumKodu, "btnListele", "Yedekleri Listele", QStyle::SP_FileDialogDetailedView);
    codeRow->addWidget(Label1);
    codeRow->addWidget(edtKurumKodu);
    codeRow->addWidget(btnListele);
    codeRow->addStretch();
    root->addWidget(pnlKurumKodu);

    auto* nameRow = new QHBoxLayout;
    Label2 = new QLabel("Yedek Adı", this);
    Label2->setObjectName("Label2");
    edtYedekAdi = new QLineEdit(this);
    edtYedekAdi->setObjectName("edtYedekAdi");
    edtYedekAdi->setMaxLength(100);
    btnSunucuyaYedekle = Button(this, "btnSunucuyaYedekle", "Sunucuya Kaydet", QStyle::SP_ArrowUp);
    nameRow->addWidget(Label2);
    nameRow->addWidget(edtYedekAdi, 1);
    nameRow->addWidget(btnSunucuyaYedekle);
    root->addLayout(nameRow);

    lvFile = new QTreeWidget(this);
    lvFile->setObjectName("lvFile");
    lvFile->setRootIsDecorated(false);
    lvFile->setUniformRowHeights(true); // one line per backup; a long list is laid out without measuring each row
    lvFile->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFile->setSelectionMode(QAbstractItemView::SingleSelection);
    lvFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFile->setHeaderLabels({"No", "Yedek Adı", "Kayıt Tarihi"});
    lvFile->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    lvFile->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    lvFile->header()->setSectionResizeMode(2, QHeaderView::Fixed);
    lvFile->header()->setStretchLastSection(false);
    lvFile->header()->setSectionsClickable(true);
    lvFile->setColumnWidth(0, 40);
    lvFile->setColumnWidth(2, 150);
    root->addWidget(lvFile, 1);

    auto* namePanel = new QWidget(this);
    auto* namePanelRow = new QHBoxLayout(namePanel);
    lblYedekAdi = new QLabel(namePanel);
    lblYedekAdi->setObjectName("lblYedekAdi");
    QFont bold = lblYedekAdi->font();
    bold.setBold(true);
    lblYedekAdi->setFont(bold);
    namePanelRow->addWidget(lblYedekAdi);
    root->addWidget(namePanel);

    auto* buttons = new QHBoxLayout;
    btnGeriYukle = Button(this, "btnGeriYukle", "Sunucudan Geri Yükle", QStyle::SP_ArrowDown);
    btnSil = Button(this, "btnSil", "Sunucudan Sil", QStyle::SP_TrashIcon);
    btnKapat = Button(this, "btnKapat", "Kapat", QStyle::SP_DialogCloseButton);
    buttons->addWidget(btnGeriYukle);
    buttons->addWidget(btnSil);
    buttons->addStretch();
    buttons->addWidget(btnKapat);
    root->addLayout(buttons);

    pnlAktarim = new QWidget(this);
    pnlAktarim->setObjectName("pnlAktarim");
    auto* progressRow = new QHBoxLayout(pnlAktarim);
    progressRow->setContentsMargins(0, 0, 0, 0);
    pbAktarim = new QProgressBar(pnlAktarim);
    pbAktarim->setObjectName("pbAktarim");
    pbAktarim->setFormat("%p%");
    btnIptal = Button(pnlAktarim, "btnIptal", "İptal", QStyle::SP_DialogCancelButton);
    progressRow->addWidget(pbAktarim, 1);
    progressRow->addWidget(btnIptal);
    pnlAktarim->setVisible(false);
    root->addWidget(pnlAktarim);

    GuardConnect(btnListele, &QPushButton::clicked, this, [this] { btnListeleClick(); });
    GuardConnect(edtKurumKodu, &QLineEdit::returnPressed, this, [this] { btnListeleClick(); });
    GuardConnect(btnSunucuyaYedekle, &QPushButton::clicked, this, [this] { SunucuyaKaydet1Click(); });
    GuardConnect(btnGeriYukle, &QPushButton::clicked, this, [this] { btnGeriYukleClick(); });
    GuardConnect(btnSil, &QPushButton::clicked, this, [this] { btnSilClick(); });
    GuardConnect(btnKapat, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    GuardConnect(btnIptal, &QPushButton::clicked, this, [this] { btnIptalClick(); });
    GuardConnect(lvFile, &QTreeWidget::itemSelectionChanged, this, [this] { lvFileSelectItem(); });
    connect(lvFile->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { Guarded(this, [&] { lvFileColumnClick(column); }); });
    // Typed and pasted names pass the same filter.
    connect(edtYedekAdi, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString clean = FilterBackupName(text);
        if (clean == text) return;
        const int pos = std::max(0, edtYedekAdi->cursorPosition() - static_cast<int>(text.size() - clean.size()));
        edtYedekAdi->setText(clean);
        edtYedekAdi->setCursorPosition(std::min(pos, static_cast<int>(clean.size())));
    });
}

TfrmBackupManager::~TfrmBackupManager() = default;

int ShowNetBackupManager(TfrmBackupManager& form)
{
    if (!NetBackupClient || !NetBackupClient->Configured()) {
        ShowNetBackupNotSetUp();
        return mrCancel;
    }
    return ShowModal(form);
}

void TfrmBackupManager::FormActivate()
{
    FCloseResult = 0;
    lblYedekAdi->clear();
    lvFile->clear();
    edtYedekAdi->clear();
    btnGeriYukle->setEnabled(false);
    btnSil->setEnabled(false);
    const bool ready = NetBackupClient && NetBackupClient->Configured();
    for (QWidget* w : std::initializer_list<QWidget*>{btnListele, btnSunucuyaYedekle, edtKurumKodu, edtYedekAdi})
        w->setEnabled(ready);
    if (!ready) {
        pnlKurumKodu->setVisible(false);
        ShowNetBackupNotSetUp();
        return;
    }
    if (FileExists(MarkerFile())) {
        pnlKurumKodu->setVisible(true);
        edtKurumKodu->clear();
        edtKurumKodu->setFocus();
        return;
    }
    pnlKurumKodu->setVisible(false);
    const ProgType* first = ProgList.ByNo(1);
    edtKurumKodu->setText(first != nullptr ? QString::fromStdString(first->Kurum_Kodu.Get()) : QString());
    // The window is on screen before the store is asked: the listing runs inside it, with
    // its progress bar and "İptal", while the main window waits behind it.
    QTimer::singleShot(0, this, [this] { Guarded(this, [this] { ListOnOpening(); }); });
}

void TfrmBackupManager::ListOnOpening()
{
    if (!isVisible() || FBusy || FCloseResult != 0 || !NetBackupClient) return;
    if (Listele() || NetBackupClient->Cancelled() || NetBackupClient->Aborted()) return;
    // An empty list on opening says nothing, unless backups were left out for their dates.
    if (NetBackupClient->LastFailure().empty()) {
        if (NetBackupClient->ListUndated() > 0) ShowWarning(NothingListedText(NetBackupClient->ListUndated()));
        return;
    }
    ShowWarning("Yedekler listelenemedi.\r" + QString::fromStdString(NetBackupClient->LastFailure()));
}

bool TfrmBackupManager::Listele()
{
    if (edtKurumKodu->text().trimmed().isEmpty() || !NetBackupClient) return false;
    lblYedekAdi->clear();
    btnGeriYukle->setEnabled(false);
    btnSil->setEnabled(false);
    // The sort directions stay: each click on a header goes on toggling its column.
    return NetBackupClient->ListFiles(Std(edtKurumKodu->text()), *lvFile, this);
}

void TfrmBackupManager::btnListeleClick()
{
    if (edtKurumKodu->text().trimmed().isEmpty()) {
        ShowWarning("Kurum kodunu giriniz.");
        return;
    }
    if (Listele()) return;
    if (NetBackupClient && (NetBackupClient->Cancelled() || NetBackupClient->Aborted())) return;
    // A store that could not be asked is not a store without backups.
    if (NetBackupClient && !NetBackupClient->LastFailure().empty())
        ShowWarning("Yedekler listelenemedi.\r" + QString::fromStdString(NetBackupClient->LastFailure()));
    else
        ShowWarning(NothingListedText(NetBackupClient ? NetBackupClient->ListUndated() : 0));
}

void TfrmBackupManager::btnIptalClick()
{
    if (FBusy && NetBackupClient) NetBackupClient->Cancel();
}

void TfrmBackupManager::done(int result)
{
    if (FBusy) {
        FCloseResult = result;
        if (NetBackupClient) NetBackupClient->Cancel();
        return;
    }
    TBaseForm::done(result);
}

void TfrmBackupManager::StoreWorkStarted()
{
    FBusy = true;
    FDisabled.clear();
    for (QWidget* w : std::initializer_list<QWidget*>{btnListele, edtKurumKodu, edtYedekAdi, btnSunucuyaYedekle, lvFile,
                                                      btnGeriYukle, btnSil})
        if (w->isEnabled()) {
            w->setEnabled(false);
            FDisabled.push_back(w);
        }
    pbAktarim->setRange(0, 0); // busy until the size is known
    pnlAktarim->setVisible(true);
    btnIptal->setEnabled(true);
}

void TfrmBackupManager::StoreWorkProgress(std::int64_t done, std::int64_t total)
{
    if (total <= 0) return;
    pbAktarim->setRange(0, 1000);
    pbAktarim->setValue(static_cast<int>(std::min<std::int64_t>(1000, done * 1000 / total)));
}

void TfrmBackupManager::StoreWorkEnded()
{
    FBusy = false;
    pnlAktarim->setVisible(false);
    for (QWidget* w : FDisabled) w->setEnabled(true);
    FDisabled.clear();
    // A close asked for during the transfer happens once the handler that ran it has ended.
    if (FCloseResult != 0)
        QTimer::singleShot(0, this, [this] {
            const int result = FCloseResult;
            FCloseResult = 0;
            TBaseForm::done(result);
        });
}

void TfrmBackupManager::lvFileSelectItem()
{
    const QList<QTreeWidgetItem*> rows = lvFile->selectedItems();
    const bool any = !rows.isEmpty();
    btnGeriYukle->setEnabled(any);
    btnSil->setEnabled(any);
    lblYedekAdi->setText(any ? rows.front()->text(1) : QString());
}

std::string TfrmBackupManager::SelectedName() const
{
    const QList<QTreeWidgetItem*> rows = lvFile->selectedItems();
    if (rows.isEmpty()) return Std(lblYedekAdi->text());
    const QVariant stored = rows.front()->data(1, Qt::UserRole);
    return Std(stored.isValid() ? stored.toString() : rows.front()->text(1));
}

void TfrmBackupManager::SunucuyaKaydet1Click()
{
    // No hourglass: the window answers during the transfer and shows its progress instead.
    const TNetResult r = NetBackup(Std(edtKurumKodu->text()), Std(edtYedekAdi->text()), this);
    if (r == TNetResult::Done && FCloseResult == 0) Listele();
}

void TfrmBackupManager::btnGeriYukleClick()
{
    // A failed restore has said why in its one message, which begins "Yedek geri alınamadı".
    if (NetRestore(Std(edtKurumKodu->text()), SelectedName(), this) == TNetResult::Done)
        ShowWarning("Yedek geri alındı.");
}

void TfrmBackupManager::btnSilClick()
{
    if (DeleteNetBackup(Std(edtKurumKodu->text()), SelectedName(), this) == TNetResult::Done && FCloseResult == 0)
        Listele();
}

void TfrmBackupManager::lvFileColumnClick(int column)
{
    if (column < 0 || column > 2) return;
    TBusyCursor busy;
    auto& dir = BackupListSortDir.at(static_cast<std::size_t>(column));
    dir ^= 1;
    // Each row's text read once, one sort, then the rows out and back in one piece each: taking
    // them one at a time and reading dates in every comparison froze a long list.
    const std::size_t count = static_cast<std::size_t>(lvFile->topLevelItemCount());
    const std::vector<std::size_t> order = BackupListOrder(
        count, [&](std::size_t i) { return Std(lvFile->topLevelItem(static_cast<int>(i))->text(column)); }, column,
        dir);
    QTreeWidgetItem* const selected = lvFile->currentItem();
    {
        const QSignalBlocker quiet(lvFile); // the selection comes back below
        const QList<QTreeWidgetItem*> rows = lvFile->invisibleRootItem()->takeChildren();
        QList<QTreeWidgetItem*> sorted;
        sorted.reserve(rows.size());
        for (const std::size_t i : order) sorted.push_back(rows.at(static_cast<qsizetype>(i)));
        lvFile->addTopLevelItems(sorted);
        if (selected != nullptr) lvFile->setCurrentItem(selected);
    }
    lvFileSelectItem();
}
