#pragma once
// The page model of the print preview and the four page routines: entry cards
// (four to a page), a student's exam programme, a class's exam programme and a
// teacher's duty letter. Every routine draws on Canvas within PageWidth x
// PageHeight pixels and places everything in widths (TW) and heights (TH) of
// the letter "O" measured there, so the preview image and the printer get the
// same page. A running top Y moves down the page as the documents are drawn.
// A text never runs over its column's rule or off the paper, and keeps every
// letter: a wider one is drawn in narrower letters or on two lines in its row.

#include <QSize>
#include <QString>

#include <vector>

#include "DataTypes.h"

class QImage;
class TPageSurface;

// Document kinds of the preview; also the index of their print settings.
namespace DocKind {
constexpr int EntryCards = 1, StudentProgram = 2, ClassProgram = 3, DutyLetters = 4;
}

class TPreviewPages {
public:
    TPageSurface* Canvas = nullptr;
    int PageWidth = 0;
    int PageHeight = 0;
    double hor_Ratio = 1.0;
    double ver_Ratio = 1.0;

    int exam_no = 0;          // exam of the entry cards
    std::vector<int> Items;   // record No of list row r at Items[r - 1]
    int NoteSet = 1;          // note set printed by the programmes and letters
    QString Number;           // the letters' number ("Sayı")
    bool DoublePrint = false; // a second duty letter on the lower half of the page

    // Column edges of the tables and the row height, as the last document set them.
    int RH = 0;
    int X1 = 0, X2 = 0, X3 = 0, X4 = 0, X5 = 0, X6 = 0;
    // Top and bottom rule of the last table drawn.
    int TableTop = 0, TableBottom = 0;

    int ItemCount() const { return static_cast<int>(Items.size()); }
    // Record No of list row r, 0 outside the list.
    int ItemAt(int row) const;

    // Font and scales of the kind's print settings onto Canvas.
    void ApplyPrintFont(int kind);

    // The page of four cards that holds list row r (an entry of exam_no).
    void DrawEntryCardPage(int r);
    // The programme of the student in list row p.
    void DrawStudentProgramPage(int p);
    void DrawClassProgramPage(int clssNo);
    void DrawDutyLetterPage(int teacherNo);

    // The student's photo, decoded no larger than the box when it is given; a
    // null image when the path is empty or the file cannot be read. The stored
    // path is never changed.
    static QImage LoadPhoto(const StudentType& student, const QSize& box = QSize());
    // A date as the documents print it, "dd.MM.yyyy".
    static QString DateText(TDate date);

private:
    void Measure();
    // A table cell's text between the column's rules, fitted to the cell (RH high).
    void CellText(int left, int right, int y, const QString& text);
    // A text from x on, fitted to end a letter before the paper's right edge; step
    // is the height of its line.
    void LineText(int x, int y, int step, const QString& text);
    void DrawDocumentHeader(int step);
    void DrawEntryCard(int entry);
    void DrawPhoto(const StudentType& student);
    void DrawSignatureBlock(int step, int firstLine);
    void DrawNotes();
    void DrawStudentProgram(int studentNo);
    void DrawLetterTop(const QString& title, const QString& addressee, const QString& subject);
    void DrawDutyLetter(int teacherNo);
    void DrawClassProgram(int clssNo);
    void DrawTableFrame(int firstRow, int rows, const std::vector<int>& edges, const std::vector<QString>& headings);

    int TW = 0, TH = 0, LH = 0;
    int X = 0, Y = 0;
};
