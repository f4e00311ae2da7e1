#include "PrintMenuForm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "BusyCursor.h"
#include "DialogSeam.h"
#include "ExamExcel.h"
#include "ExcelWorkbook.h"
#include "Functions.h"
#include "SlotGuard.h"

TPrintMenuForm* PrintMenuForm = nullptr;

namespace {

const char* const SaveFilter = "Excel 2003|*.xls|Excel 2007 ve sonrası|*.xlsx";
constexpr qint64 MessageIntervalMs = 20;

// Controls back and progress hidden however the export ends.
class TExportScope {
public:
    explicit TExportScope(TPrintMenuForm& form) : form_(form) {}
    ~TExportScope()
    {
        form_.StaticText12->hide();
        form_.Timer1->stop();
        form_.PrnBtn1->setEnabled(true);
        form_.Edit1->setEnabled(true);
    }
    TExportScope(const TExportScope&) = delete;
    TExportScope& operator=(const TExportScope&) = delete;

private:
    TPrintMenuForm& form_;
};

} // namespace

TPrintMenuForm::TPrintMenuForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("PrintMenuForm"));
    setWindowTitle(QStringLiteral("YAZDIR"));
    SetClientSize(314, 231);
    FillSilver();

    PrnBtn1 = new QPushButton(QStringLiteral("Aktar"), this);
    PrnBtn1->setObjectName(QStringLiteral("PrnBtn1"));
    PrnBtn1->setGeometry(8, 8, 300, 31);
    PrnBtn1->setAutoDefault(false);

    Label1 = new QLabel(QStringLiteral("Satır Yüksekliği"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->adjustSize();
    Label1->move(124 - 8 - Label1->width(), 128);

    Edit1 = new QLineEdit(QStringLiteral("65"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(124, 125, 45, Edit1->sizeHint().height());
    Edit1->setMaxLength(30);
    QFont bold = Edit1->font();
    bold.setBold(true);
    Edit1->setFont(bold);

    StaticText12 = new QLabel(this);
    StaticText12->setObjectName(QStringLiteral("StaticText12"));
    StaticText12->setGeometry(33, 181, 248, 23);
    StaticText12->setAlignment(Qt::AlignCenter);
    StaticText12->setFrameShape(QFrame::Box);
    StaticText12->setAutoFillBackground(true);
    QPalette white = StaticText12->palette();
    white.setColor(QPalette::Window, Qt::white);
    StaticText12->setPalette(white);
    StaticText12->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    GuardConnect(PrnBtn1, &QPushButton::clicked, this, [this] { PrnBtn1Click(); });
    GuardConnect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

std::optional<int> TPrintMenuForm::RowHeightOf(const QString& text)
{
    bool ok = false;
    const int h = text.trimmed().toInt(&ok);
    if (!ok || h < 1 || h > 409) return std::nullopt;
    return h;
}

void TPrintMenuForm::reject()
{
    // Closing while the workbook is written would leave the export running unseen.
    if (!exporting_) TBaseForm::reject();
}

void TPrintMenuForm::PrnBtn1Click()
{
    if (exporting_) return;
    // Checked before anything starts, so a bad height never ends an export half-way.
    const std::optional<int> height = RowHeightOf(Edit1->text());
    if (!height) {
        ShowMessageBox(QStringLiteral("Satır yüksekliği 1 ile 409 arasında bir tam sayı olmalıdır."), windowTitle());
        Edit1->setFocus();
        return;
    }
    const ExamType* exam = ExamList.ByNo(CurExamNo);
    if (exam == nullptr) {
        ShowMessageBox(QStringLiteral("Aktarılacak sınav bulunamadı."), windowTitle());
        return;
    }

    exporting_ = true;
    PrnBtn1->setEnabled(false);
    Edit1->setEnabled(false);
    TExportScope scope(*this);
    struct TFlag {
        bool& on;
        ~TFlag() { on = false; }
    } flag{exporting_};

    ExportCounter = 0;
    zaman = 0;
    Timer1->start();
    StaticText12->setText(QString::fromStdString(IntToStrBlank(exam->SX)));
    StaticText12->show();
    NumberRoomSeats();

    const QString path = ChooseSaveFile(this, QStringLiteral("Kaydet"), QString(), QString::fromUtf8(SaveFilter),
                                        QStringLiteral("xlsx"));
    if (path.isEmpty()) return;
    // Told now, not after the sheets are written and converted.
    TExcelWorkbook::CheckTargetFolder(path.toStdString());
    // From here to the end (an ".xls" waits for LibreOffice for many seconds) the
    // pointer says the program is working; the greyed buttons alone do not.
    TBusyCursor busy;

    zaman = 0;
    writer_.RowHeight = *height;
    // LibreOffice's ".xls" conversion is waited for with the event loop running: the
    // seconds keep counting, and the disabled "Aktar" takes no click meanwhile.
    writer_.Runner = &runner_;
    // Pending events at the first seat, then at most every MessageIntervalMs.
    QElapsedTimer sinceEvents;
    writer_.ProcessMessages = [&sinceEvents] {
        if (sinceEvents.isValid() && sinceEvents.elapsed() < MessageIntervalMs) return;
        QCoreApplication::processEvents();
        sinceEvents.start();
    };
    try {
        writer_.Export(path.toStdString());
    } catch (...) {
        writer_.ProcessMessages = nullptr;
        throw;
    }
    writer_.ProcessMessages = nullptr;
}

void TPrintMenuForm::Timer1Timer()
{
    ++zaman;
    const ExamType* exam = ExamList.ByNo(CurExamNo);
    const int sx = exam != nullptr ? exam->SX : 0;
    StaticText12->setText(QString::number(sx - ExportCounter / 2) + QStringLiteral(" öğrenci kaldı ") +
                          QString::number(zaman));
}
