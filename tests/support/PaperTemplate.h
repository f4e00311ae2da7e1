#pragma once
// Word templates of exam papers made in the tests: paragraphs whose runs are
// given one by one, so a placeholder can be split over runs as Word splits it.
//     WritePaperTemplate(path, {{"Adı: X_A", "DI"}, {"Ders: X_DERS"}});

#include <string>
#include <vector>

#include "DocxPackage.h"
#include "FileUtil.h"
#include "WordDocument.h"

namespace paper_template {

inline std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

inline void Write(const std::string& path, const std::vector<std::vector<std::string>>& paragraphs)
{
    TDocxPackage pkg = TWordDocument::New().Package();
    std::string xml = pkg.Part("word/document.xml");
    std::string body;
    for (const auto& runs : paragraphs) {
        body += "<w:p>";
        bool bold = false;
        for (const std::string& r : runs) {
            body += std::string("<w:r>") + (bold ? "<w:rPr><w:b/></w:rPr>" : "") + "<w:t xml:space=\"preserve\">" +
                    Escape(r) + "</w:t></w:r>";
            bold = !bold;
        }
        body += "</w:p>";
    }
    const std::string at = "<w:body>";
    xml.insert(xml.find(at) + at.size(), body);
    pkg.SetPart("word/document.xml", xml);
    WriteFileAtomic(path, pkg.ToBytes());
}

// The paper of every test: every placeholder once, "X_ADI" split over three runs.
inline void WriteStandard(const std::string& path, const std::string& title)
{
    Write(path, {{title},
                 {"Adı Soyadı: X_", "AD", "I"},
                 {"No: X_NO  Sınıf: X_SINIF"},
                 {"Ders: ", "X_DERS"},
                 {"Salon: X_SALON  Sıra: X_SIRA"}});
}

} // namespace paper_template
