#pragma once
// "BASKI ÖN İZLEME": the print preview of the exam documents. It lists the
// items of the document kind PrintKind (the entries of one exam, all students,
// all classes, or the teachers with a duty), draws the document of the selected
// item on an image that stands for the sheet of paper, shows the kind's print
// settings, and prints the selected item, the items from it on, or all of them,
// each as a print job of its own.
//
// Only the page of the selected item is drawn, so long lists stay quick. A
// print goes to the printer chosen in the print dialog; without any printer,
// each job becomes a PDF file in a folder the user chooses. A long print shows
// its progress and can be cancelled between two jobs.

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

#include "BaseForm.h"
#include "PreviewPages.h"
#include "PrintQueue.h"
#include "QuietRows.h"
#include "ViewObj.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrintDialog;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTableView;

// The document of the preview: 1 entry cards, 2 student programmes, 3 class
// programmes, 4 duty letters. Set by the print menu before the preview opens.
extern int PrintKind;

class TPreviewForm : public TBaseForm {
    Q_OBJECT

public:
    explicit TPreviewForm(QWidget* parent = nullptr);
    ~TPreviewForm() override;

    int exam_no = 0;                   // the exam of the entry cards, set by the print menu
    TPreviewPages Pages;               // page model and page routines; Canvas is set only while a page is drawn
    double ScaleX = 1.0, ScaleY = 1.0; // printer pixels per inch over the form's

    TViewObj st_obj, cl_obj, te_obj;

    QTableView* Grid1;
    QScrollArea* ImageScroll;
    QLabel* Image1; // the preview sheet
    QPushButton* PrintBtn;
    QPushButton* ApplyBtn;
    QPushButton* NoteBtn;
    QPushButton* FontBtn;
    QLabel* StaticText2;    // Büyütme / Küçültme
    QLabel* StaticText3;    // Yazı Fontu (double-click: default print settings)
    QLabel* StaticText4;    // Sayfa Kenar Payları
    QSpinBox* SpinEdit1;    // Yatay
    QSpinBox* SpinEdit2;    // Dikey
    QLineEdit* Edit1;       // font name
    QLineEdit* Edit2;       // font size
    QLineEdit* Edit3;       // Sol Boşluk
    QLineEdit* Edit4;       // Üst Boşluk
    QLineEdit* Edit5;       // Belge Tarihi
    QLineEdit* Edit7;       // Sayı
    QGroupBox* RadioGroup1; // Kağıt
    QRadioButton* PortraitBtn;
    QRadioButton* LandscapeBtn;
    QCheckBox* CheckBox1; // Derslikleri Yazdır
    QCheckBox* CheckBox2; // Çift Yazdır

    // Whether a printer is installed; tests replace it.
    std::function<bool()> PrinterAvailable;
    // Asked whether the printer takes each job; tests put a stand-in in place.
    std::unique_ptr<TPrintQueue> Queue;

    QPrinter& Printer() { return *printer_; }
    // The preview sheet as last drawn (2W x 2H, the page W x H at its top left).
    const QImage& PreviewImage() const { return image_; }
    // The view of the current kind.
    TViewObj& CurrentView();

    void SetupPreviewPage();
    void BuildPreviewList();
    void ShowPrintSettings();
    void StorePrintSettings();
    void ApplyBtnClick();
    void NoteBtnClick();
    void StaticText3DblClick();
    void Grid1Click();
    void PrintBtnClick();
    // One print job of the list row on the printer as it is set up; with a file
    // name, to that PDF file (written whole or not at all).
    void PrintPreviewPage(int row, const QString& pdfPath = QString());
    // One job per row, to the printer as it is set up (folder empty) or as PDF
    // files into folder, with the progress and the closing word. A printer's
    // queue is asked before and after each job whether it took it; a refusal
    // stops the run with the number of pages that went out.
    void PrintRows(const std::vector<int>& rows, const QString& folder);
    // The PDF file name of a job, without folder.
    QString PdfFileName(int row) const;
    // The name of a job in the print queue: the document and whom it is for.
    QString JobName(int row) const;
    // The print dialog of a run whose jobs the range dialog has chosen already:
    // it offers no page range of its own.
    static void SetUpPrintDialog(QPrintDialog& dialog);

protected:
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BindView(TViewObj& view);
    void DrawItem(int row);
    // Draws the job of the row on the printer as it is set up; with a file name,
    // into that file.
    void DrawJob(int row, const QString& outputFile);

    QImage image_;
    double sheetScaleX_ = 1.0, sheetScaleY_ = 1.0; // sheet pixels per printer pixel
    std::unique_ptr<QPrinter> printer_;
    TQuietRows quiet_;
    TViewObj* bound_ = nullptr;
    bool printing_ = false;
    QString printFile_; // the PDF file chosen in the print dialog the last time; empty: a printer
};

extern TPreviewForm* PreviewForm;
