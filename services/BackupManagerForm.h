#pragma once
// "Program Yedekleri": the online backups of the school. Lists the backups
// under the institution code with their dates, uploads the current data set
// under a new name, restores or deletes the selected backup. The code is the
// one of data set 1, or typed in when the marker file beside the executable
// exists.

#include <array>
#include <functional>
#include <string>

#include "BaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class TfrmBackupManager : public TBaseForm {
    Q_OBJECT
public:
    explicit TfrmBackupManager(QWidget* parent = nullptr);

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

    // Where the marker file is looked for; tests point it elsewhere.
    std::function<std::string()> MarkerFile;

    bool Listele();
    void btnListeleClick();
    void SunucuyaKaydet1Click();
    void btnGeriYukleClick();
    void btnSilClick();
    void lvFileColumnClick(int column);

protected:
    void FormActivate() override;

private:
    void lvFileSelectItem();
    std::array<unsigned char, 3> BackupListSortDir{};
};

extern TfrmBackupManager* frmBackupManager;
