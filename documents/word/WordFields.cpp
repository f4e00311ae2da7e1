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
                    if (!open.empty() && open.back().inCode &&
                        open.back().field.code.find_first_not_of(" \t\r\n") == std::string::npos)
                        open.back().field.kindFromField = true;
                    open.push_back({});
                    open.back().field.begin = n;
                } else if (type == "separate" && !open.empty() && open.back().inCode) {
                    open.back().inCode = false;
                    out.push_back(open.back().field);
                } else if (type == "end" && !open.empty()) {
                    if (open.back().inCode) out.push_back(std::move(open.back().field));
                    open.pop_back();
                }
            } else if (Is(n, "instrText") && !open.empty() && open.back().inCode) {
                open.back().field.code += n.text().get();
                open.back().field.instrTexts.push_back(n);
            }
        };
        visit(root);
        ForEachElement(root, visit);
    }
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
    if (field.instrTexts.empty()) return;
    for (std::size_t i = 0; i < field.instrTexts.size(); ++i) {
        pugi::xml_node t = field.instrTexts[i];
        t.text().set(i == 0 ? code.c_str() : "");
        if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
    }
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
    static const char* const linking[] = {"INCLUDEPICTURE", "INCLUDETEXT", "INCLUDE", "LINK", "DDE",
                                          "DDEAUTO",        "IMPORT",      "DATABASE"};
    for (const char* k : linking)
        if (SameTextAscii(kind, k)) return true;
    return false;
}

} // namespace docx
