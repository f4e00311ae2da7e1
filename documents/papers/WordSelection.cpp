/*
 * Forwards Selection calls to the host's active document. Each call refuses values it does not
 * support with an EWordError before touching the document; ActiveDocument itself throws when none
 * is open.
 */
#include "WordSelection.h"

#include "WordHost.h"
#include "WordOpenDocument.h"

TWordSelection::TWordSelection(TWordHost& app) : Find(app), app_(app) {}

bool TWordSelection::TFind::Execute(int replace)
{
    // Options are checked before the replace mode, so an unsupported flag fails first, even with a
    // valid mode.
    if (Format || MatchWholeWord || MatchWildcards || MatchSoundsLike || MatchAllWordForms)
        throw EWordError("Bu arama seçeneği desteklenmiyor; yalnızca düz metin aranır.");
    if (replace != wdReplaceAll && replace != wdReplaceOne)
        throw EWordError("Bilinmeyen değiştirme biçimi: " + std::to_string(replace));
    TWordDocument& doc = app_.ActiveDocument().Content();
    // True when ReplaceAll counts at least one replacement.
    if (replace == wdReplaceAll) return doc.ReplaceAll(Text, Replacement.Text, MatchCase) > 0;
    return doc.ReplaceFirst(Text, Replacement.Text, MatchCase);
}

void TWordSelection::GoTo(int what, int which)
{
    if (what != wdGoToPage || which != wdGoToFirst) throw EWordError("Yalnızca ilk sayfaya gidilebilir.");
    app_.ActiveDocument().Content().GoToFirstPage();
}

void TWordSelection::InsertBreak(int type)
{
    if (type != wdPageBreak) throw EWordError("Yalnızca sayfa sonu eklenebilir.");
    app_.ActiveDocument().Content().InsertPageBreak();
}

void TWordSelection::InsertFile(const std::string& path)
{
    TWordOpenDocument& active = app_.ActiveDocument();
    // Goes through the host's Load, so the inserted file may be a store entry or a legacy .doc
    // converted first.
    active.Content().InsertDocument(app_.Load(path));
}
