/*
 * Builds the maintenance dialog's radio list from the Items table and, on OK, runs the chosen
 * action. Item 0 repairs the exam seat records and reports how many were fixed; items 1 to 4 clear
 * the matching TDataGroup, but only after the user confirms. Either way, all data are saved under
 * a busy cursor and the dialog closes with mrOk. Cancel closes it with mrCancel, and FormActivate
 * resets the choice to item 0 each time the dialog is shown.
 */
#include "MaintenanceForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

#include "BusyCursor.h"
#include "DialogSeam.h"
#include "IOFiles.h"
#include "MainTol.h"
#include "OkCancelRow.h"
#include "SlotGuard.h"
#include "WarningForm.h"

TMaintenanceForm* MaintenanceForm = nullptr;

namespace {

// One option of the dialog: its radio caption and the confirmation asked before it runs.
struct MaintenanceItem {
    const char* caption;
    const char* question; // nullptr: nothing is deleted, no question
};

// The position here is the button id and ItemIndex; each Items[i] with i >= 1 is paired with
// Groups[i - 1].
constexpr MaintenanceItem Items[] = {
    {"Dosya Bakımlarını Yap", nullptr},
    {"Öğrencileri Sil", "Bütün öğrenciler, öğrencilere atanan dersler ve sınavlar silinecek !"},
    {"Öğrenci Ders Atamalarını Sil", "Öğrencilere atanan bütün dersler ve sınavlar silinecek !"},
    {"Sınavları Sil", "Bütün sınavlar silinecek !"},
    {"Bütün Dosyaları Sil",
     "Bu programın bütün dersleri, sınıfları, düzeyleri, öğretmenleri, öğrencileri, salonları, ders atamaları "
     "ve sınavları silinecek !"},
};

// Must stay one entry shorter than Items and in the same order: item 2, for example, clears
// Groups[1], TDataGroup::Assignments.
constexpr TDataGroup Groups[] = {TDataGroup::Students, TDataGroup::Assignments, TDataGroup::Exams, TDataGroup::All};

} // namespace

TMaintenanceForm::TMaintenanceForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("MaintenanceForm"));
    setWindowTitle(QStringLiteral("DOSYA BAKIMI"));
    SetClientSize(245, 240);
    FillSilver();

    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 8, 229, 176);
    auto* column = new QVBoxLayout(RadioGroup1);
    items_ = new QButtonGroup(this);
    // Ids start at 0 and follow Items, so checkedId() indexes Items directly.
    int id = 0;
    for (const MaintenanceItem& item : Items) {
        auto* b = new QRadioButton(QString::fromUtf8(item.caption), RadioGroup1);
        b->setObjectName(QStringLiteral("Item%1").arg(id));
        items_->addButton(b, id++);
        column->addWidget(b);
    }

    MakeOkCancelButtons(this, OkBtn, CancelBtn);
    OkBtn->setGeometry(30, 196, 88, 32);
    OkBtn->setDefault(true);
    CancelBtn->setGeometry(127, 196, 88, 32);
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// QButtonGroup::checkedId gives -1 when no button is checked.
int TMaintenanceForm::ItemIndex() const { return items_->checkedId(); }

void TMaintenanceForm::SetItemIndex(int index)
{
    // An index with no button leaves the current choice as it was.
    if (QAbstractButton* b = items_->button(index)) b->setChecked(true);
}

QRadioButton* TMaintenanceForm::Item(int index) const { return qobject_cast<QRadioButton*>(items_->button(index)); }

void TMaintenanceForm::FormActivate()
{
    SetItemIndex(0);
    OkBtn->setFocus();
}

void TMaintenanceForm::OkBtnClick()
{
    const int index = ItemIndex();
    // Rejects the -1 of "no choice" before Items is indexed.
    if (index < 0 || index >= static_cast<int>(std::size(Items))) return;
    const MaintenanceItem& item = Items[index];
    // These destroy data: nothing happens without the user's yes.
    if (item.question != nullptr && !AskWarning(item.question)) return;
    int repaired = 0;
    {
        TBusyCursor busy;
        if (index == 0)
            repaired = RepairExamSeats();
        else
            ClearDataGroup(Groups[index - 1]);
        // Runs after either branch, so the repair or deletion is on disk before the main window
        // reloads.
        IO.SaveAll();
    }
    if (index == 0)
        ShowWarning(repaired == 0 ? QStringLiteral("Dosya bakımı yapıldı. Düzeltilecek kayıt bulunmadı.")
                                  : QStringLiteral("Dosya bakımı yapıldı. %1 kayıt düzeltildi.").arg(repaired));
    SetModalResult(mrOk);
}
