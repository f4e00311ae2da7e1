/*
 * Finds Word fields under XML roots and edits their codes. FieldCodes walks the nodes in document
 * order with a stack of open fields: a begin mark pushes one, instruction text adds to the
 * innermost field still in its code, a separate mark outputs that field, and an end mark pops it.
 * Simple fields are output at once. CodeWords splits a code into placed words, so that
 * RenameBookmarksInFieldCode can replace bookmark arguments in place. FieldKind and
 * IsLinkingFieldKind sort a code by its first word.
 */
#include "WordFields.h"

#include "AsciiText.h"
#include "DocxXml.h"

namespace docx {

std::vector<TFieldCode> FieldCodes(const std::vector<pugi::xml_node>& roots, bool unfinishedToo)
{
    struct TOpen {
        TFieldCode field;
        bool inCode = true;
    };
    std::vector<TFieldCode> out;
    std::vector<TOpen> open; // the fields begun and not ended, innermost last
    for (const pugi::xml_node& root : roots) {
        const auto visit = [&](pugi::xml_node n) {
            if (Is(n, "fldSimple")) {
                TFieldCode f;
                f.code = AttrByLocal(n, "instr").value();
                f.simple = n;
                out.push_back(std::move(f));
            } else if (Is(n, "fldChar")) {
                const std::string type = AttrByLocal(n, "fldCharType").value();
                if (type == "begin") {
                    // A begin mark while the enclosing field's code so far is only whitespace
                    // means the inner field stands before any word of the outer code.
                    if (!open.empty() && open.back().inCode &&
                        open.back().field.code.find_first_not_of(" \t\r\n") == std::string::npos)
                        open.back().field.kindFromField = true;
                    open.push_back({});
                    open.back().field.begin = n;
                } else if (type == "separate" && !open.empty() && open.back().inCode) {
                    open.back().inCode = false;
                    // A copy is output at the separate mark, before any field in the result; the
                    // entry stays open until its end mark pops it.
                    out.push_back(open.back().field);
                } else if (type == "end" && !open.empty()) {
                    // A field with no separate mark is output at its end.
                    if (open.back().inCode) out.push_back(std::move(open.back().field));
                    open.pop_back();
                }
            } else if (Is(n, "instrText") && !open.empty() && open.back().inCode) {
                open.back().field.code += n.text().get();
                open.back().field.instrTexts.push_back(n);
            }
        };
        // The open stack outlives each root, so a field begun in one root goes on in the next.
        visit(root);
        ForEachElement(root, visit);
    }
    // Only fields still in their code are added, outermost first, since the stack keeps them in
    // the order they began.
    if (unfinishedToo)
        for (TOpen& o : open)
            if (o.inCode) out.push_back(std::move(o.field));
    return out;
}

void SetFieldCode(const TFieldCode& field, const std::string& code)
{
    if (field.simple) {
        AttrByLocal(field.simple, "instr").set_value(code.c_str());
        return;
    }
    // With neither a simple field nor instruction runs, there is nowhere to write the code.
    if (field.instrTexts.empty()) return;
    for (std::size_t i = 0; i < field.instrTexts.size(); ++i) {
        pugi::xml_node t = field.instrTexts[i];
        t.text().set(i == 0 ? code.c_str() : "");
        // Preserve keeps the code's leading and trailing spaces, which are otherwise not kept.
        if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
    }
}

namespace {

// One word of a field code: where it stands and what it says; a quoted word's
// place and text are those inside its quotes.
struct TCodeWord {
    std::size_t at = 0;
    std::size_t size = 0;
    std::string text;
};

std::vector<TCodeWord> CodeWords(const std::string& code)
{
    std::vector<TCodeWord> words;
    std::size_t i = 0;
    while (i < code.size()) {
        if (IsAsciiSpace(code[i])) {
            ++i;
            continue;
        }
        TCodeWord w;
        if (code[i] == '"') {
            // A quoted word runs to the next quote that no backslash escapes.
            w.at = ++i;
            while (i < code.size() && code[i] != '"') {
                // A backslash skips the next character, so \" stays inside the word; the text
                // keeps the backslash as written.
                if (code[i] == '\\' && i + 1 < code.size()) ++i;
                ++i;
            }
            w.size = i - w.at;
            // An unclosed quote runs to the end of the code.
            if (i < code.size()) ++i;
        } else {
            w.at = i;
            while (i < code.size() && !IsAsciiSpace(code[i])) ++i;
            w.size = i - w.at;
        }
        w.text = code.substr(w.at, w.size);
        words.push_back(std::move(w));
    }
    return words;
}

} // namespace

std::string RenameBookmarksInFieldCode(const std::string& code,
                                       const std::function<std::string(const std::string&)>& rename)
{
    const std::vector<TCodeWord> words = CodeWords(code);
    if (words.empty()) return code;
    std::vector<const TCodeWord*> names;
    const std::string& kind = words[0].text;
    if (SameTextAscii(kind, "REF") || SameTextAscii(kind, "PAGEREF") || SameTextAscii(kind, "NOTEREF")) {
        if (words.size() > 1) names.push_back(&words[1]);
    } else if (SameTextAscii(kind, "HYPERLINK")) {
        // Stopping at k + 1 means a \l that is the last word names nothing.
        for (std::size_t k = 1; k + 1 < words.size(); ++k)
            if (SameTextAscii(words[k].text, "\\l")) names.push_back(&words[k + 1]);
    } else if (!kind.empty() && kind.front() != '\\') {
        names.push_back(&words[0]);
    }
    std::string out = code;
    // From the last to the first, so the places before stay where they are.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const TCodeWord& w = **it;
        const std::string renamed = rename(w.text);
        if (renamed != w.text) out.replace(w.at, w.size, renamed);
    }
    return out;
}

std::string FieldKind(const std::string& code)
{
    std::size_t begin = 0;
    while (begin < code.size() && IsAsciiSpace(code[begin])) ++begin;
    std::size_t end = begin;
    while (end < code.size() && IsAsciiLetter(code[end])) ++end;
    return code.substr(begin, end - begin);
}

bool IsLinkingFieldKind(const std::string& kind)
{
    // Names are matched whole, so both INCLUDETEXT and INCLUDE must be listed.
    static const char* const linking[] = {"INCLUDEPICTURE", "INCLUDETEXT", "INCLUDE", "LINK", "DDE",
                                          "DDEAUTO",        "IMPORT",      "DATABASE"};
    for (const char* k : linking)
        if (SameTextAscii(kind, k)) return true;
    return false;
}

} // namespace docx
