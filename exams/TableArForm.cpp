#include "TableArForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "DialogSeam.h"
#include "Functions.h"
#include "IOFiles.h"
#include "OkCancelRow.h"
#include "SeatObj.h"
#include "SlotGuard.h"
#include "WarningForm.h"

TTableArForm* TableArForm = nullptr;

namespace {

QLineEdit* Field(const QString& caption, const char* name, QWidget* parent, int y)
{
    auto* l = new QLabel(caption, parent);
    l->setGeometry(16, y + 2, 120, 20);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(150, y, 60, 24);
    return e;
}

// Typed digits 1 to 9, no 0, no more than two: 1..9 and 11..19 (the seat table holds 20 at most).
QValidator* SizeValidator(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9]|1[1-9]")), parent);
}

} // namespace

TTableArForm::TTableArForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("TableArForm"));
    setWindowTitle(QStringLiteral("SALON DÜZENLE"));
    SetClientSize(290, 174);
    Edit1 = Field(QStringLiteral("Satır Sayısı"), "Edit1", this, 14);
    Edit2 = Field(QStringLiteral("Sütun Sayısı"), "Edit2", this, 46);
    Edit3 = Field(QStringLiteral("Oturma Düzeni"), "Edit3", this, 78);
    Edit1->setValidator(SizeValidator(Edit1));
    Edit2->setValidator(SizeValidator(Edit2));
    Edit3->setMaxLength(1);
    Edit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[12]")), Edit3));

    MakeOkCancelButtons(this, OkBtn, CancelBtn);
    OkBtn->setGeometry(88, 128, 92, 32);
    CancelBtn->setGeometry(188, 128, 92, 32);
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) GuardConnect(e, &QLineEdit::textChanged, this, [this] { CheckOk(); });
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Entering the seats field selects its text, so one key replaces it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == Edit3) Edit3->selectAll();
    });
}

void TTableArForm::FormActivate()
{
    const ExamType* e = ExamList.ByNo(ExamNo);
    const bool slot = e != nullptr && Ro >= 1 && Ro <= e->SlotCount();
    const TableType* tb = slot ? &e->TB(Ro) : nullptr;
    Edit1->setText(QString::fromStdString(IntToStrBlank(tb != nullptr ? tb->Y : 0)));
    Edit2->setText(QString::fromStdString(IntToStrBlank(tb != nullptr ? tb->X : 0)));
    Edit3->setText(QString::fromStdString(IntToStrBlank(tb != nullptr ? tb->B : 0)));
    CheckOk();
    Edit1->setFocus();
}

void TTableArForm::CheckOk()
{
    OkBtn->setEnabled(!Edit1->text().isEmpty() && !Edit2->text().isEmpty() && !Edit3->text().isEmpty());
}

void TTableArForm::OkBtnClick()
{
    ExamType* e = ExamList.ByNo(ExamNo);
    if (e == nullptr || Ro < 1 || Ro > e->SlotCount()) {
        ShowWarning("Salon bulunamadı.");
        return;
    }
    const int rows = StrToIntZero(Edit1->text().toStdString());
    const int cols = StrToIntZero(Edit2->text().toStdString());
    const int seats = StrToIntZero(Edit3->text().toStdString());
    if (rows < 1 || rows > MaxTableSize || cols < 1 || cols > MaxTableSize || seats < 1 || seats > 2) return;
    TableType& tb = e->TB(Ro);
    tb.Y = rows;
    tb.X = cols;
    tb.B = seats;
    // Entries seated beyond the new rows or columns would sit outside the room.
    for (int i = 1; i <= e->EntryCount(); ++i)
        if (e->PT(i) && e->KR(i) == Ro && (e->KY(i) > rows || e->KX(i) > cols)) TSeatObj::UnseatEntry(*e, i);
    IO.SaveAll();
    SetModalResult(mrOk);
}
