#include "TeacherForm.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include "DataTypes.h"
#include "FileUtil.h"
#include "OldFormat.h"
#include "SlotGuard.h"
#include "TeacherEditForm.h"
#include "TeacherKind.h"
#include "WarningForm.h"

TTeacherForm* TeacherForm = nullptr;

TTeacherForm::TTeacherForm(QWidget* parent) : TRecordForm(std::make_unique<TTeacherKind>(), parent)
{
    TeacherEditForm = new TTeacherEditForm(this);
    SetEditForm(TeacherEditForm);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CorvantistenretmenleriAl1 = PopupMenu1->addAction(QStringLiteral("Corvantis'ten Öğretmenleri Al"));
    CorvantistenretmenleriAl1->setObjectName(QStringLiteral("CorvantistenretmenleriAl1"));
    GuardConnect(CorvantistenretmenleriAl1, &QAction::triggered, this, [this] { ReadOldTeachersClick(); });
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Grid->viewport()->mapToGlobal(pos)); });
}

void TTeacherForm::ReadOldTeachersClick()
{
    if (TeacherList.Empty()) {
        if (!FileExists(ResolvePath(DataPath + "teacher.plr")))
            ShowWarning("Veri klasöründe eski biçimde öğretmen dosyası (teacher.plr) bulunamadı.");
        else if (AskWarning("Eski biçimdeki öğretmen dosyasından (teacher.plr) öğretmenler listeye alınacak !"))
            ReadOldTeachers();
    }
    FillList();
    GoToRow(1);
    CheckButtons();
}

bool TTeacherForm::FormKeyDown(QKeyEvent& event)
{
    // F6: straight to the branch, the field that the legend names.
    if (event.key() == Qt::Key_F6) {
        if (QLineEdit* branch = Edit(2)) branch->setFocus();
        return true;
    }
    return TRecordForm::FormKeyDown(event);
}
