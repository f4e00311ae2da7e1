#include "ViewObj.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <string>

#include "Functions.h"
#include "GridSetup.h"
#include "QueryObj.h"
#include "SeatObj.h"

// ---- Model, delegate and heading row ---------------------------------------

class TViewObj::Model : public QAbstractTableModel {
public:
    explicit Model(TViewObj& view) : view_(view) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : view_.RowCount() - 1; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : view_.ColCount(); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) return ViewCellText(view_, index.row() + 1, index.column());
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return ViewCellText(view_, 0, section);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
    }

    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TViewObj& view_;
};

namespace {

void PaintCell(TViewObj& view, QPainter& canvas, int row, int col)
{
    canvas.save();
    if (view.Grid() != nullptr) canvas.setFont(view.Grid()->font());
    if (view.OnDrawCell)
        view.OnDrawCell(view, canvas, row, col);
    else
        ViewDrawCell(view, canvas, row, col);
    canvas.restore();
}

} // namespace

class TViewObj::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TViewObj& view) : view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        view_.CellRect = option.rect;
        view_.DrawState = TGridDrawState{(option.state & QStyle::State_Selected) != 0,
                                         view_.Grid() != nullptr && view_.Grid()->hasFocus(), false};
        PaintCell(view_, *painter, index.row() + 1, index.column());
    }

private:
    TViewObj& view_;
};

class TViewObj::Header : public QHeaderView {
public:
    Header(TViewObj& view, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), view_(view) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!rect.isValid()) return;
        view_.CellRect = rect;
        view_.DrawState = TGridDrawState{false, false, true};
        PaintCell(view_, *painter, 0, logicalIndex);
        // The lines of a fixed cell, as between the data cells.
        painter->save();
        painter->setPen(QColor(128, 128, 128));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

private:
    TViewObj& view_;
};

// ---- TViewObj --------------------------------------------------------------

TViewObj::TViewObj() : model_(std::make_unique<Model>(*this)), delegate_(std::make_unique<Delegate>(*this)) {}

TViewObj::~TViewObj()
{
    // The grid may outlive the view (it is its dialog's child): leave it with nothing of ours.
    if (grid_) {
        grid_->setItemDelegate(nullptr);
        grid_->setModel(nullptr);
        if (header_ && grid_->horizontalHeader() == header_.data())
            grid_->setHorizontalHeader(new QHeaderView(Qt::Horizontal, grid_)); // deletes ours
    }
}

void TViewObj::SetColumns(int kind, const gr_hd_Type& headings, std::initializer_list<int> colKinds)
{
    Kind = kind;
    Headings = headings;
    ColKind = {};
    std::copy_n(colKinds.begin(), std::min(colKinds.size(), ColKind.size()), ColKind.begin());
}

void TViewObj::Bind(QTableView* grid, int colCount)
{
    colCount_ = std::clamp(colCount, 0, static_cast<int>(ColKind.size()));
    grid_ = grid;
    auto* header = new Header(*this, grid); // the grid's child; it deletes the header it replaces
    // Keep what SetupGrid may have set already on the header replaced.
    const QHeaderView* old = grid->horizontalHeader();
    if (old != nullptr && old->minimumHeight() == old->maximumHeight()) header->setFixedHeight(old->minimumHeight());
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(1);
    header->setStretchLastSection(false);
    grid->setHorizontalHeader(header);
    header_ = header;
    grid->setModel(model_.get());
    grid->setItemDelegate(delegate_.get());
    model_->Reset();
}

void TViewObj::SetColCount(int n)
{
    colCount_ = std::clamp(n, 0, static_cast<int>(ColKind.size()));
    model_->Reset();
}

void TViewObj::Refresh()
{
    HasRows = std::clamp(HasRows, 0, MaxViewRows);
    model_->Reset();
}

void TViewObj::Repaint()
{
    if (grid_) {
        grid_->viewport()->update();
        grid_->horizontalHeader()->viewport()->update();
    }
}

int TViewObj::RowCount() const { return GridRowCount(std::clamp(HasRows, 0, MaxViewRows)); }

int TViewObj::Row() const
{
    if (!grid_) return 0;
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void TViewObj::SetRow(int row)
{
    if (!grid_ || row < 1 || row >= RowCount()) return;
    const int col = std::max(0, grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0);
    grid_->setCurrentIndex(model_->index(row - 1, std::min(col, std::max(0, colCount_ - 1))));
    grid_->selectRow(row - 1);
}

int TViewObj::RowAt(const QPoint& pos) const
{
    if (!grid_) return 0;
    const int r = grid_->rowAt(pos.y());
    return r < 0 ? 0 : r + 1;
}

// ---- Cell texts ------------------------------------------------------------

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Blank(int n) { return Q(IntToStrBlank(n)); }
QString Mark(bool on) { return on ? QStringLiteral("X") : QString(); }

template <class T>
const T* Rec(const RecordList<T>& list, int no)
{
    return list.ByNo(no);
}

QString ShortDate(TDate date)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return Q(ZeroPad(d, 2) + "." + ZeroPad(m, 2) + "." + ZeroPad(y, 4));
}

QString ProgCell(int no, int kind)
{
    const ProgType* p = Rec(ProgList, no);
    if (p == nullptr) return {};
    return kind == 1 ? Q(p->Name.Get()) : QString();
}

QString LessonCell(int no, int kind)
{
    const LessonType* l = Rec(LessonList, no);
    if (l == nullptr) return {};
    switch (kind) {
    case 1: return Q(l->Lesson.Get());
    case 2: return Q(l->SLesson.Get());
    default: return {};
    }
}

QString LevelCell(const TViewObj& v, int row, int kind)
{
    const int no = v.Items[row];
    switch (kind) {
    case 1: {
        const LevelType* l = Rec(LevelList, no);
        return l != nullptr ? Q(l->Level.Get()) : QString();
    }
    case 2: return Blank(RowVal3[row]);
    case 3: return Blank(QueryObj.CountLevelLessonStudents(no, v.Items2[row]));
    case 4: return Blank(QueryObj.CountExamLevel(v.Items2[row], no));
    default: return {};
    }
}

QString ClssCell(const TViewObj& v, int row, int kind)
{
    const int no = v.Items[row];
    const ClssType* c = Rec(ClssList, no);
    switch (kind) {
    case 1: return c != nullptr ? Q(c->Clss.Get()) : QString();
    case 2: return c != nullptr ? Q(QueryObj.LevelName(c->level)) : QString();
    case 3: {
        const LessonType* l = Rec(LessonList, RowVal4[row]);
        return l != nullptr ? Q(l->SLesson.Get()) : QString();
    }
    case 4: return Blank(RowVal2[row]);
    case 5: return c != nullptr ? Q(c->filepathstr.Get()) : QString();
    case 6: return Blank(QueryObj.CountClassLessonStudents(no, v.Items2[row]));
    case 7: return Q(QueryObj.LessonName(v.Items2[row]));
    case 8: return Blank(QueryObj.CountExamClassLesson(v.Items3[row], no, v.Items2[row]));
    case 9: return Mark(v.Items2[row] != 0);
    default: return {};
    }
}

QString StudentCell(const TViewObj& v, int row, int kind)
{
    const StudentType* s = Rec(StudentList, v.Items[row]);
    switch (kind) {
    case 1: return s != nullptr ? Q(s->Id.Get()) : QString();
    case 2: return s != nullptr ? Q(s->Name.Get()) : QString();
    case 3: return (s != nullptr && s->Clss != 0) ? Q(QueryObj.ClssName(s->Clss)) : QString();
    case 4: return Q(QueryObj.LessonName(RowVal1[row]));
    case 5: return Mark(RowMark[row]);
    case 6: return s != nullptr ? Q(s->Sex.Get()) : QString();
    default: return {};
    }
}

QString RoomCell(const TViewObj& v, int row, int kind)
{
    const int no = v.Items[row];
    const RoomType* r = Rec(RoomList, no);
    switch (kind) {
    case 1: return r != nullptr ? Q(r->Room.Get()) : QString();
    case 2: return r != nullptr ? Q(r->SRoom.Get()) : QString();
    case 3: return r != nullptr ? QString::number(QueryObj.RoomSeatCount(no)) : QString(); // also 0
    case 4: return Mark(RowMark[row]);
    case 5: return Q(QueryObj.TeacherName(RowVal1[row]));
    case 6: return Q(QueryObj.TeacherName(RowVal4[row]));
    case 7: return Mark(v.Items2[row] != 0);
    default: return {};
    }
}

QString ExamCell(const TViewObj& v, int row, int kind)
{
    const int no = v.Items[row];
    const ExamType* e = Rec(ExamList, no);
    if (e == nullptr) return {};
    switch (kind) {
    case 1: return ShortDate(e->ExDate);
    case 2: return Q(e->ExHour.Get());
    case 3: return Q(e->ExImp.Get());
    case 4: return Blank(e->SX);
    case 5: return Blank(e->Id);
    case 6:
    case 7: return Blank(SeatObj.ExamSeatCount(no));
    case 8: return Mark(v.Items2[row] != 0);
    default: return {};
    }
}

QString AssignmentCell(int no, int kind)
{
    const CommonType* c = Rec(CommonList, no);
    if (c == nullptr) return {};
    const StudentType* s = Rec(StudentList, c->st);
    switch (kind) {
    case 1: return Q(QueryObj.LessonName(c->le));
    case 2: return s != nullptr ? Q(s->Id.Get()) : QString();
    case 3: return s != nullptr ? Q(s->Name.Get()) : QString();
    case 4: return Mark(RowMark.Get(c->No)); // by the assignment's number, not the grid row
    default: return {};
    }
}

QString SpareCell(int no, int kind)
{
    const SpareType* s = Rec(SpareList, no);
    if (s == nullptr) return {};
    switch (kind) {
    case 1: return Q(QueryObj.ClssName(s->Clss));
    case 2: return Q(s->Text.Get());
    default: return {};
    }
}

QString TeacherCell(const TViewObj& v, int row, int kind)
{
    const TeacherType* t = Rec(TeacherList, v.Items[row]);
    const int value = v.Items2[row];
    switch (kind) {
    case 1: return t != nullptr ? Q(t->Name.Get()) : QString();
    case 2: return t != nullptr ? Q(t->SName.Get()) : QString();
    case 3: return t != nullptr ? Q(t->Branch.Get()) : QString();
    case 4: return value >= 1 ? Q(QueryObj.LessonName(value)) : QString();
    case 5: return value >= 1 ? Q(CvtClssSName.Get(value)) : QString();
    default: return {};
    }
}

} // namespace

QString ViewCellText(const TViewObj& v, int row, int col)
{
    if (col < 0 || col >= static_cast<int>(v.ColKind.size())) return {};
    const int kind = v.ColKind.at(static_cast<std::size_t>(col));
    if (row == 0) {
        if (kind < 0 || kind >= static_cast<int>(v.Headings.size())) return {};
        return Q(v.Headings.at(static_cast<std::size_t>(kind)));
    }
    if (v.HasRows <= 0 || row < 1 || row > std::min(v.HasRows, MaxViewRows)) return {};
    if (kind == 0) return QString::number(row);
    const int no = v.Items[row];
    switch (v.Kind) {
    case ViewKind::Programs: return ProgCell(no, kind);
    case ViewKind::Lessons: return LessonCell(no, kind);
    case ViewKind::Levels: return LevelCell(v, row, kind);
    case ViewKind::Classes: return ClssCell(v, row, kind);
    case ViewKind::Students: return StudentCell(v, row, kind);
    case ViewKind::Rooms: return RoomCell(v, row, kind);
    case ViewKind::Exams: return ExamCell(v, row, kind);
    case ViewKind::Assignments: return AssignmentCell(no, kind);
    case ViewKind::Spare: return SpareCell(no, kind);
    case ViewKind::Teachers: return TeacherCell(v, row, kind);
    default: return {};
    }
}

bool ViewCellMarked(const TViewObj& v, int row)
{
    return v.Kind == ViewKind::Exams && v.HasRows > 0 && row >= 1 && row <= std::min(v.HasRows, MaxViewRows) &&
           v.Items2[row] > 0;
}

// ---- Painting --------------------------------------------------------------

namespace {

void RowPainter(TViewObj& v, QPainter& canvas, int row, int col)
{
    const QRect& r = v.CellRect;
    if (v.HasRows == 0 || v.Kind == ViewKind::None) {
        GridTextOut(canvas, r, r.left() + 5, r.top() + 2, QString());
        return;
    }
    if (v.Kind == ViewKind::Exams) {
        QFont f = canvas.font();
        f.setBold(ViewCellMarked(v, row));
        canvas.setFont(f);
        // A selected row keeps the selection's pair, readable in every state.
        if (f.bold() && !v.DrawState.Selected) canvas.setPen(WinColor(clMaroon));
    }
    GridTextOut(canvas, r, r.left() + 5, r.top() + 2, ViewCellText(v, row, col));
}

} // namespace

void ViewDrawCell(TViewObj& v, QPainter& canvas, int row, int col)
{
    const QRect& r = v.CellRect;
    if (row == 0) {
        SetGridColors(canvas, clSkyBlue, clBlack);
        const QString text = ViewCellText(v, 0, col);
        const int spare = r.width() - QFontMetrics(canvas.font()).horizontalAdvance(text);
        const int x = spare < 3 ? r.left() + 1 : r.left() + spare / 2;
        GridTextOut(canvas, r, x, r.top() + 2, text);
        return;
    }
    SetGridColors(canvas, clSilver, clBlack);
    RowPainter(v, canvas, row, col);
    if (v.DrawState.Selected) {
        if (v.DrawState.Focused)
            SetGridColors(canvas, clBlue, clWhite);
        else
            SetGridColors(canvas, clWhite, clBlue);
        RowPainter(v, canvas, row, col);
    }
}

void ClearViewItems(TViewObj& v)
{
    v.Items2.Fill(0);
    v.Items3.Fill(0);
}
