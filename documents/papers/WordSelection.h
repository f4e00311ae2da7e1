#pragma once
// Word's Selection in the active document of a Word application (TWordHost): Find with
// replacement, GoTo the first page, page breaks and inserted files.

#include <string>

class TWordHost;

class TWordSelection {
public:
    explicit TWordSelection(TWordHost& app);

    // Word's Find object. Only plain text is searched: formatting, wildcards,
    // whole words, sounds-like and word forms are refused with a message rather
    // than silently searched as plain text.
    class TFind {
    public:
        explicit TFind(TWordHost& app) : app_(app) {}
        void ClearFormatting() { Format = false; }
        std::string Text;
        struct {
            std::string Text;
        } Replacement;
        bool Forward = true;
        int Wrap = 0;
        bool Format = false;
        bool MatchCase = false;
        bool MatchWholeWord = false;
        bool MatchWildcards = false;
        bool MatchSoundsLike = false;
        bool MatchAllWordForms = false;
        // replace 2 (wdReplaceAll): every occurrence in the document, headers and
        // footers included; 1 (wdReplaceOne): the first in the body. The value is
        // inserted as text. True when something was replaced.
        bool Execute(int replace);

    private:
        TWordHost& app_;
    } Find;

    // Only (1, 1): the start of the first page.
    void GoTo(int what, int which);
    // Only 7: a page break at the selection.
    void InsertBreak(int type);
    // The file's body at the selection, the selection after it.
    void InsertFile(const std::string& path);

private:
    TWordHost& app_;
};
