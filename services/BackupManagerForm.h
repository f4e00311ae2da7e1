#pragma once
// "Program Yedekleri": the online backups of the school. Lists the backups
// under the institution code with their dates, uploads the current data set
// under a new name, restores or deletes the selected backup. The code is the
// one of data set 1, or typed in when the marker file beside the executable
// exists.
//
// The store's requests run off the window's thread: while one runs, a progress
// bar and "İptal" are shown and the controls that could start another are
// disabled; closing the window ends the transfer first. The listing on opening
// starts once the window is on screen, so every wait has a window and a way out.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "BaseForm.h"
#include "StoreWork.h"

class QLabel;
class QProgressBar;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class TfrmBackupManager : public TBaseForm, public TStoreWorkView {
    Q_OBJECT
public:
    explicit TfrmBackupManager(QWidget* parent = nullptr);
    ~TfrmBackupManager() override;

    QWidget* pnlKurumKodu;
    QLabel* Label1;
    QLineEdit* edtKurumKodu;
    QPushButton* btnListele;
    QLabel* Label2;
    QLineEdit* edtYedekAdi;
    QPushButton* btnSunucuyaYedekle;
    QTreeWidget* lvFile;
    QLabel* lblYedekAdi;
    QPushButton* btnGeriYukle;
    QPushButton* btnSil;
    QPushButton* btnKapat;
    QWidget* pnlAktarim; // shown while a transfer runs
    QProgressBar* pbAktarim;
    QPushButton* btnIptal;

    // Where the marker file is looked for; tests point it elsewhere.
    std::function<std::string()> MarkerFile;

    bool Listele();
    void btnListeleClick();
    void SunucuyaKaydet1Click();
    void btnGeriYukleClick();
    void btnSilClick();
    void lvFileColumnClick(int column);
    // True while a transfer of the store runs.
    bool Busy() const { return FBusy; }

    // While a transfer runs, closing ends it first; the window closes when it has ended.
    void done(int result) override;

    void StoreWorkStarted() override;
    void StoreWorkProgress(std::int64_t done, std::int64_t total) override;
    void StoreWorkEnded() override;

protected:
    void FormActivate() override;

private:
    void lvFileSelectItem();
    void btnIptalClick();
    // The listing that opening the window starts, once the window is on screen.
    void ListOnOpening();
    // The selected backup's name as stored, which the label shows on one line.
    std::string SelectedName() const;
    std::array<unsigned char, 3> BackupListSortDir{};
    bool FBusy = false;
    int FCloseResult = 0;            // the result asked for while a transfer ran; 0: none
    std::vector<QWidget*> FDisabled; // the controls that the transfer disabled
};

// "Net Yedekleme": shows the dialog modally, or, without the store's key pair, says that
// online backup is not set up and whom to ask (the log says where to set it), and opens
// nothing (result 2).
int ShowNetBackupManager(TfrmBackupManager& form);

extern TfrmBackupManager* frmBackupManager;
