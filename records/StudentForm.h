#pragma once
// "ÖĞRENCİLER": the students with their class and photo. A new student takes
// over the lessons of a classmate. The photo of the selected student is shown
// beside the fields; a photo that cannot be read shows the default picture and
// leaves the record as it is.
//
//   double-click on the photo, click on "Fotoğraf": choose the selected student's photo
//   double-click on "Öğrenci No": clear every student's photo
//   double-click on a grid row: the student's class number and name

#include <QImage>

#include "RecordForm.h"

class QLabel;
class TStudentEditForm;

class TStudentForm : public TRecordForm {
    Q_OBJECT
public:
    explicit TStudentForm(QWidget* parent = nullptr);

    TStudentEditForm* StudentEditForm = nullptr;
    QLabel* Image1 = nullptr; // the photo shown
    QLabel* Image2 = nullptr; // hidden: the default picture
    QLabel* Label4 = nullptr; // "Fotoğraf"

    int StudentNo() const { return CurrentNo(); }
    // True while Image1 shows the default picture.
    bool ShowingDefaultPhoto() const { return showingDefault_; }

    void ChoosePhoto();
    void ClearAllPhotos();
    void ShowClassMessages();

    // The picture held by the dialog for a student without a readable photo.
    static QImage DefaultPicture(int width, int height);

protected:
    void GridClick() override;
    void GridDoubleClick() override;
    void DataBtnClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPhoto();
    bool showingDefault_ = true;
};

// Created once at start (AppForms).
extern TStudentForm* StudentForm;
