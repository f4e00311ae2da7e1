#pragma once
#include "ListObj.h"

class TCommonObj : public TListObj<CommonType> {
public:
    TCommonObj() : TListObj(CommonList, "common.plr2", false, MaxRecordNo) {}
    // No := CommonNextNo, or 0 when that is beyond the index.
    void InitRec(CommonType& r);
    bool Add(const CommonType& r);
    // Also sets CommonNextNo to the largest number + 1 (at most MaxRecordNo + 1).
    void Reindex();
    bool Delete(int no);

    // Appends many records and leaves the list as Add one after the other
    // would, in time that grows only with their number: after the first
    // (a whole Add, which brings the index up to date) each record goes into
    // the index as it is appended and CommonNextNo follows the largest
    // number; MaxNo is spread over the list once, when the appender ends.
    // Nothing else may change the list while it lives.
    class TAppender {
    public:
        explicit TAppender(TCommonObj& obj) : obj_(obj) {}
        ~TAppender();
        TAppender(const TAppender&) = delete;
        TAppender& operator=(const TAppender&) = delete;

        void InitRec(CommonType& r) { obj_.InitRec(r); }
        // As TCommonObj::Add: false, with nothing changed, when the list is full.
        bool Add(const CommonType& r);

    private:
        TCommonObj& obj_;
        bool first_ = true;
        bool spread_ = false; // MaxNo of the last record is still to be spread
        Int32 maxNo_ = 0;
        Int32 best_ = 0; // largest number in the list
    };
};
