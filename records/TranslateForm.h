#pragma once
// "VERİ AL": imports one kind of record from a programme of the weekly
// timetable product. The record dialogs open it with trans_no set: 1 lessons,
// 2 levels and classes, 3 teachers, 4 rooms, 5 lesson assignments.

#include <string>
#include <vector>

#include "BaseForm.h"
#include "ViewObj.h"

class QLabel;
class QPushButton;
class QTableView;
class QTimer;

class TTranslateForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TTranslateForm(QWidget* parent = nullptr);

    int prog_no = 0;  // selected timetable programme, 0 when none
    int trans_no = 0; // what to import, set by the caller

    // The timetable programmes of prog.cvt, in file order.
    std::vector<int> CvtProgNos;
    std::vector<std::string> CvtProgNames;
    int CvtProgCount() const { return static_cast<int>(CvtProgNos.size()); }

    QLabel* Label1 = nullptr; // students still to process during the assignment import

    void LoadCvtProgList();
    void ProgGridClick();
    void OkBtnClick();
    void CancelBtnClick();
    void Timer1Timer();
    // Runs the import; false (after a message) when nothing could be imported.
    bool DoTransfer();
    bool Running() const { return running_; }

    // A close request while an import runs is ignored: the lists are half filled.
    void done(int result) override;

protected:
    void FormActivate() override;

private:
    void DrawCell(TViewObj& view, QPainter& canvas, int row, int col);

    TViewObj prog_obj;
    QTableView* ProgGrid = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    bool running_ = false;
};

extern TTranslateForm* TranslateForm;
