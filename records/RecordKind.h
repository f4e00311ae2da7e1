#pragma once
// One kind of school record as the common list and edit dialogs see it.
//
// How to add a record kind (lessons are the model, LessonKind.h/.cpp):
//  1. Derive from TTypedKind<Record, ListObj> (below) and fill `spec_`
//     (RecordKindSpec.h) in the constructor: captions, grid columns, entry
//     fields with their limits, count label, search field, status texts,
//     clash message, which switches apply.
//  2. Implement Fill (entry texts -> record, for a new record and for an edit),
//     Show (record -> edit dialog texts) and DeleteRecord (the cascade delete
//     of the kind). Override Unique when the kind has no uniqueness test, Search
//     when it has an incremental search, CanSwap when only some neighbours may
//     exchange places, AfterAdd for work that follows a new record.
//  3. Derive the list dialog from TRecordForm and the edit dialog from
//     TRecordEditForm, each constructed with the kind. They get the grid, the
//     fields, Save/Düzelt/Sil/Kapat, F4/F7/Enter, the arrows, the search and
//     the edit dialog from the kind; add only what is the kind's own (extra
//     widgets through the hooks of TRecordForm).
//
// Texts passed in and out are UTF-8, one per entry field in the order of the
// spec's field list.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Functions.h"
#include "QueryObj.h"
#include "RecordKindSpec.h"

using FieldTexts = std::vector<std::string>;

enum class SaveResult {
    Stored, // the record was added or overwritten
    Clash,  // the uniqueness test refused it; nothing changed
    Full,   // the list has no free number left; nothing changed
    Refused // the predicate does not hold (a required field is empty ...); nothing changed
};

class TRecordKind {
public:
    virtual ~TRecordKind() = default;

    const RecordKindSpec& Spec() const { return spec_; }

    // The global list of the kind.
    virtual int Count() const = 0;
    // Record numbers in list (display) order.
    virtual std::vector<int> Nos() const = 0;
    virtual bool Exists(int no) const = 0;

    // Save predicate over the list dialog's fields: every required field holds
    // text and every drop-down names an existing record.
    virtual bool CanSave(const FieldTexts& f) const { return FieldsHold(spec_.fields, f); }
    // A new record from the list dialog's fields; newNo gets its number.
    virtual SaveResult Save(const FieldTexts& f, int& newNo) = 0;

    // OK predicate of the edit dialog.
    virtual bool CanStore(const FieldTexts& f) const { return FieldsHold(spec_.editFields, f); }
    // The texts the edit dialog shows for record no.
    virtual FieldTexts Load(int no) const = 0;
    // Writes the edit dialog's texts back into record no.
    virtual SaveResult Store(int no, const FieldTexts& f) = 0;

    // The cascade delete of the kind.
    virtual void Delete(int no) = 0;

    // Exchanges the display positions of two neighbouring records and reorders the list.
    virtual bool CanSwap(int /*noA*/, int /*noB*/) const { return spec_.movable; }
    virtual void Swap(int noA, int noB) = 0;

    // Incremental search: the first record whose name begins with text, 0 when none.
    virtual int Search(const std::string& /*text*/) const { return 0; }

    // Work that follows a new record (the list has been refilled).
    virtual void AfterAdd(int /*no*/) {}

    // True when each required field of `fields` holds text and each drop-down names a record.
    static bool FieldsHold(const std::vector<FieldSpec>& fields, const FieldTexts& f);
    // Text i of f, or the empty text.
    static const std::string& TextAt(const FieldTexts& f, std::size_t i);

protected:
    RecordKindSpec spec_;
};

// The parts that every kind shares, over its record type and list object.
template <class Rec, class Obj>
class TTypedKind : public TRecordKind {
public:
    explicit TTypedKind(RecordList<Rec>& list) : list_(list) {}

    int Count() const override { return list_.Count(); }
    std::vector<int> Nos() const override
    {
        std::vector<int> out;
        out.reserve(static_cast<std::size_t>(list_.Count()));
        for (const Rec& r : list_) out.push_back(r.No);
        return out;
    }
    bool Exists(int no) const override { return list_.Has(no); }

    SaveResult Save(const FieldTexts& f, int& newNo) override
    {
        newNo = 0;
        if (!CanSave(f)) return SaveResult::Refused;
        if (obj_.Full()) return SaveResult::Full;
        Rec r{};
        obj_.InitRec(r);
        if (r.No != 0 && list_.Has(r.No)) {
            // The data's numbers are out of step (a student's MaxNo behind the largest
            // number): two records must never share a number, so take the next free one.
            int largest = 0;
            for (const Rec& x : list_) largest = std::max(largest, static_cast<int>(x.No));
            r.No = largest < obj_.MaxNo() ? largest + 1 : 0;
            if constexpr (requires { r.MaxNo; }) r.MaxNo = r.No;
        }
        if (r.No == 0) return SaveResult::Full;
        Fill(r, f, true);
        if (!Unique(r)) return SaveResult::Clash;
        if (!obj_.Add(r)) return SaveResult::Full;
        newNo = r.No;
        return SaveResult::Stored;
    }

    FieldTexts Load(int no) const override
    {
        const Rec* r = list_.ByNo(no);
        return r != nullptr ? Show(*r) : FieldTexts(spec_.editFields.size());
    }

    SaveResult Store(int no, const FieldTexts& f) override
    {
        Rec* r = list_.ByNo(no);
        if (r == nullptr || !CanStore(f)) return SaveResult::Refused;
        Rec copy = *r;
        Fill(copy, f, false);
        if (!Unique(copy)) return SaveResult::Clash;
        *r = copy;
        return SaveResult::Stored;
    }

    void Swap(int noA, int noB) override
    {
        Rec* a = list_.ByNo(noA);
        Rec* b = list_.ByNo(noB);
        if (a == nullptr || b == nullptr) return;
        std::swap(a->RecNo, b->RecNo);
        Reorder();
    }

protected:
    // Entry texts into the record: isNew for the list dialog's fields, else the edit dialog's.
    virtual void Fill(Rec& r, const FieldTexts& f, bool isNew) const = 0;
    virtual FieldTexts Show(const Rec& r) const = 0;
    // The list object's uniqueness test, where the kind has one.
    virtual bool Unique(const Rec& r) const
    {
        if constexpr (requires { obj_.IsUnique(r); })
            return obj_.IsUnique(r);
        else
            return true;
    }
    // Orders the list by RecNo after a move.
    virtual void Reorder()
    {
        if constexpr (requires { obj_.SortByRecNo(); })
            obj_.SortByRecNo();
        else
            obj_.SortByRecNo(true);
    }

    RecordList<Rec>& list_;
    mutable Obj obj_;
};
