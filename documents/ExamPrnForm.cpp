/*
 * Builds a dialog with a start and an end date edit, each with a calendar button, plus export and
 * close buttons. FormActivate fills both edits from the timetable's default range for today. The
 * calendar buttons open the chooser handed in through SetDateChooser and write the pick into their
 * edit. ExcelBtnClick asks for a target file, parses both edits into timetable_, checks the
 * folder, then disables the controls and exports with the form's own event-loop runner; reject
 * refuses closing until that export has ended.
 */
#include "ExamPrnForm.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <stdexcept>

#include "BusyCursor.h"
#include "DialogSeam.h"
#include "ExcelWorkbook.h"
#include "ExportLock.h"
#include "SeatingWorkbook.h"
#include "SlotGuard.h"

TExamPrnForm* ExamPrnForm = nullptr;

namespace {

const char* const SaveFilter = "Excel 2003|*.xls|Excel 2007 ve sonrası|*.xlsx";

// A function-local static, so every instance of the form shares one chooser; it stays an empty
// std::function until SetDateChooser is called.
TExamPrnForm::TDateChooser& Chooser()
{
    static TExamPrnForm::TDateChooser chooser;
    return chooser;
}

TDate TodayDate()
{
    const QDate d = QDate::currentDate();
    return EncodeDate(d.year(), d.month(), d.day());
}

QString DateText(TDate date) { return QString::fromStdString(SheetDateText(date)); }

} // namespace

void TExamPrnForm::SetDateChooser(TDateChooser chooser) { Chooser() = std::move(chooser); }

TExamPrnForm::TExamPrnForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("ExamPrnForm"));
    setWindowTitle(QStringLiteral("SINAV ÇARŞAFI"));
    SetClientSize(275, 178);
    FillSilver();

    const auto makeLabel = [this](const char* name, const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(12, y, 110, 24);
        return l;
    };
    const auto makeEdit = [this](const char* name, int y) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(124, y, 100, 24);
        e->setMaxLength(12);
        return e;
    };
    const auto makeCalendar = [this](const char* name, int y) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        b->setToolTip(QStringLiteral("Takvimden seç"));
        b->setGeometry(229, y, 32, 24);
        return b;
    };
    Label1 = makeLabel("Label1", QStringLiteral("Başlangıç Tarihi"), 24);
    Edit1 = makeEdit("Edit1", 24);
    SpeedButton2 = makeCalendar("SpeedButton2", 24);
    Label2 = makeLabel("Label2", QStringLiteral("Bitiş Tarihi"), 62);
    Edit2 = makeEdit("Edit2", 62);
    SpeedButton1 = makeCalendar("SpeedButton1", 62);

    ExcelBtn = new QPushButton(QStringLiteral("Excel'e Aktar"), this);
    ExcelBtn->setObjectName(QStringLiteral("ExcelBtn"));
    ExcelBtn->setGeometry(12, 126, 120, 32);
    ExcelBtn->setAutoDefault(false);
    CloseBtn = new QPushButton(QStringLiteral("Kapat"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(143, 126, 120, 32);
    CloseBtn->setAutoDefault(false);

    GuardConnect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    GuardConnect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    GuardConnect(ExcelBtn, &QPushButton::clicked, this, [this] { ExcelBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
}

void TExamPrnForm::FormActivate()
{
    timetable_.SetDefaultTimetableDates(TodayDate());
    Edit1->setText(DateText(timetable_.dt1));
    Edit2->setText(DateText(timetable_.dt2));
}

TDate TExamPrnForm::ReadDate(const QString& text)
{
    // Surrounding spaces are trimmed; text in any other layout, or a day that does not exist in
    // its month, gives an invalid QDate and the throw below.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        throw std::invalid_argument("\"" + text.toStdString() + "\" geçerli bir tarih değil (gg.aa.yyyy).");
    return EncodeDate(d.year(), d.month(), d.day());
}

void TExamPrnForm::ChooseInto(QLineEdit* edit, TDate start)
{
    // An empty chooser means none was handed in, so the user is told to type the date instead.
    if (!Chooser()) {
        ShowMessageBox(QStringLiteral("Takvim kullanılamıyor; tarihi gg.aa.yyyy biçiminde yazın."), windowTitle());
        return;
    }
    // A cancelled choice returns no value and leaves the edit's text as it was.
    if (const std::optional<TDate> chosen = Chooser()(start)) edit->setText(DateText(*chosen));
}

// The calendars start from the range of the last export, not from the edits.
void TExamPrnForm::SpeedButton2Click() { ChooseInto(Edit1, timetable_.dt1); }
void TExamPrnForm::SpeedButton1Click() { ChooseInto(Edit2, timetable_.dt2); }

void TExamPrnForm::ExcelBtnClick()
{
    // Ignores a click that reaches the slot while an export is already running.
    if (exporting_) return;
    const QString path = ChooseSaveFile(this, QStringLiteral("Kaydet"), QString(), QString::fromUtf8(SaveFilter),
                                        QStringLiteral("xlsx"));
    if (path.isEmpty()) return;
    // Both dates are parsed and the folder is checked before the lock below, so a bad date or an
    // unwritable folder throws while every control is still enabled.
    timetable_.dt1 = ReadDate(Edit1->text());
    timetable_.dt2 = ReadDate(Edit2->text());
    TExcelWorkbook::CheckTargetFolder(path.toStdString());
    // The lock and the cursor live until the function returns; the lock re-enables the controls
    // and clears exporting_ even when Export throws.
    TExportLock lock(exporting_, {ExcelBtn, CloseBtn, Edit1, Edit2, SpeedButton1, SpeedButton2});
    TBusyCursor busy;
    // Gives the timetable's export the form's event-loop runner for any child process it has to
    // wait for.
    timetable_.Runner = &runner_;
    timetable_.Export(path.toStdString());
}

void TExamPrnForm::reject()
{
    if (!exporting_) TBaseForm::reject();
}

void TExamPrnForm::CloseBtnClick() { SetModalResult(mrCancel); }
