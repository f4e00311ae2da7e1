/*
 * Builds a two-button dialog that exports the duty workbook of exam_no. ExcelBtnClick asks for a
 * target file and checks its folder. It then disables both buttons for the export and passes the
 * form's event-loop runner to ExportDutyWorkbook. reject refuses closing while exporting_ is set.
 */
#include "GozPrnForm.h"

#include <QPushButton>

#include "BusyCursor.h"
#include "DialogSeam.h"
#include "DutyWorkbook.h"
#include "ExcelWorkbook.h"
#include "ExportLock.h"
#include "SlotGuard.h"

TGozPrnForm* GozPrnForm = nullptr;

TGozPrnForm::TGozPrnForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("GozPrnForm"));
    setWindowTitle(QStringLiteral("EXCELE AKTAR"));
    SetClientSize(311, 211);
    FillSilver();

    // Both buttons share one row at y 125 and a bold font.
    const auto makeButton = [this](const char* name, const QString& text, int x, int w) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 125, w, 31);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setAutoDefault(false);
        return b;
    };
    ExcelBtn = makeButton("ExcelBtn", QStringLiteral("Excel'e Aktar"), 12, 120);
    CloseBtn = makeButton("CloseBtn", QStringLiteral("Kapat"), 153, 100);
    GuardConnect(ExcelBtn, &QPushButton::clicked, this, [this] { ExcelBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
}

void TGozPrnForm::ExcelBtnClick()
{
    // Drops a click that arrives while an export is still running.
    if (exporting_) return;
    const QString path =
        ChooseSaveFile(this, QStringLiteral("Kaydet"), QString(),
                       QStringLiteral("Excel 2003|*.xls|Excel 2007 ve sonrası|*.xlsx"), QStringLiteral("xlsx"));
    if (path.isEmpty()) return;
    // Checked before the lock, so an unwritable folder throws while both buttons are still
    // enabled.
    TExcelWorkbook::CheckTargetFolder(path.toStdString());
    TExportLock lock(exporting_, {ExcelBtn, CloseBtn});
    TBusyCursor busy;
    ExportDutyWorkbook(exam_no, path.toStdString(), &runner_);
}

void TGozPrnForm::reject()
{
    if (!exporting_) TBaseForm::reject();
}

void TGozPrnForm::CloseBtnClick() { SetModalResult(mrCancel); }
