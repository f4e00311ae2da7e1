#pragma once
// "AYARLAR": the placement switches of the options record, set by pointing at
// pictures of a student's seat and its neighbours, once for single seating and
// once for pair seating. Green neighbour boxes allow a student of the same
// level writing the same lesson there, red ones forbid it; a double-click turns
// the permission over. Every change goes into OptionRec at once; the record is
// written with the next save of all data.

#include "BaseForm.h"

#include <cstdint>
#include <map>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

class TProgOptionForm : public TBaseForm {
    Q_OBJECT

public:
    explicit TProgOptionForm(QWidget* parent = nullptr);

    // Work done each time the dialog is shown: check boxes from the switches, boxes painted.
    void FormActivate() override;

    // Double-click handlers of the neighbour boxes: the box's switch turned over.
    void SnlLtDblClick();
    void SnlRgDblClick();
    void snltpDblClick();
    void StaticText11DblClick();
    void StaticText12DblClick();
    void StaticText13DblClick();
    void StaticText17DblClick();
    void StaticText19DblClick();
    // Double-click on the free area: shows or hides "E-E, K-K ".
    void FormDblClick();

    // A neighbour box by its name (SnlLt, StaticText11 ...), nullptr when unknown.
    QLabel* Box(const char* name) const;
    QCheckBox* CheckBox1() const { return checkBox1_; }
    QCheckBox* CheckBox2() const { return checkBox2_; }
    QCheckBox* CheckBox3() const { return checkBox3_; }
    QPushButton* OkBtn() const { return okBtn_; }
    QPushButton* CancelBtn() const { return cancelBtn_; }

    // Colours of the boxes: allowed, forbidden, no switch.
    static QColor AllowedColor();
    static QColor ForbiddenColor();
    static QColor NeutralColor();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One switch with the boxes that show it.
    struct Group {
        std::uint8_t* Switch;
        std::vector<QLabel*> Boxes;
    };

    QLabel* AddBox(const char* name, int x, int y);
    void Toggle(std::uint8_t& sw);
    void PaintBoxes();

    std::map<QObject*, void (TProgOptionForm::*)()> dblClick_;
    std::vector<Group> groups_;
    std::vector<QLabel*> neutral_;
    QCheckBox* checkBox1_;
    QCheckBox* checkBox2_;
    QCheckBox* checkBox3_;
    QPushButton* okBtn_;
    QPushButton* cancelBtn_;
};
