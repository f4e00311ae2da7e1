#pragma once
// Word templates of exam papers made in the tests: paragraphs whose runs are
// given one by one, so a placeholder can be split over runs as Word splits it.
//     WritePaperTemplate(path, {{"Adı: X_A", "DI"}, {"Ders: X_DERS"}});

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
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

// ---- Templates that reach outside their file, and broken ones -----------------

// A relationship of owner ("word/document.xml", "word/settings.xml") added to the package.
inline void AddRelationship(TDocxPackage& pkg, const std::string& owner, const std::string& id, const std::string& type,
                            const std::string& target, bool external)
{
    const std::size_t slash = owner.rfind('/');
    const std::string rels = owner.substr(0, slash + 1) + "_rels/" + owner.substr(slash + 1) + ".rels";
    std::string xml = pkg.Has(rels)
                          ? pkg.Part(rels)
                          : R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";
    const std::string rel = "<Relationship Id=\"" + id +
                            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                            "relationships/" +
                            type + "\" Target=\"" + Escape(target) + "\"" +
                            (external ? " TargetMode=\"External\"" : "") + "/>";
    if (const std::size_t selfClosed = xml.rfind("/>"); xml.find("</Relationships>") == std::string::npos)
        xml.replace(selfClosed, 2, ">" + rel + "</Relationships>");
    else
        xml.insert(xml.find("</Relationships>"), rel);
    pkg.SetPart(rels, xml);
}

// XML put at the start of the body ("<w:p>...</w:p>"), or of the final section's properties.
inline void AddToBody(TDocxPackage& pkg, const std::string& xml)
{
    std::string doc = pkg.Part("word/document.xml");
    const std::string at = "<w:body>";
    doc.insert(doc.find(at) + at.size(), xml);
    pkg.SetPart("word/document.xml", doc);
}

inline void AddToSection(TDocxPackage& pkg, const std::string& xml)
{
    std::string doc = pkg.Part("word/document.xml");
    const std::size_t sect = doc.rfind("<w:sectPr");
    doc.insert(doc.find('>', sect) + 1, xml);
    pkg.SetPart("word/document.xml", doc);
}

// A picture whose bytes stand elsewhere: <a:blip r:link=...> (linked) or r:embed (in the package).
inline std::string PictureRun(const std::string& attribute, const std::string& id)
{
    return R"(<w:p><w:r><w:drawing><wp:inline xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing">)"
           R"(<wp:extent cx="1905000" cy="1905000"/><wp:docPr id="7" name="Resim 7"/>)"
           R"(<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)"
           R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
           R"(<pic:pic xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
           R"(<pic:nvPicPr><pic:cNvPr id="7" name="resim.png"/><pic:cNvPicPr/></pic:nvPicPr>)"
           R"(<pic:blipFill><a:blip r:)" +
           attribute + "=\"" + id +
           R"("/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>)"
           R"(<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1905000" cy="1905000"/></a:xfrm>)"
           R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>)"
           R"(</wp:inline></w:drawing></w:r></w:p>)";
}

// A content type for the package's parts of this extension, unless one is given already.
inline void AddDefaultType(TDocxPackage& pkg, const std::string& extension, const std::string& type)
{
    std::string types = pkg.Part("[Content_Types].xml");
    if (types.find("Extension=\"" + extension + "\"") != std::string::npos) return;
    types.insert(types.find("</Types>"), "<Default Extension=\"" + extension + "\" ContentType=\"" + type + "\"/>");
    pkg.SetPart("[Content_Types].xml", types);
}

// A drawing (SVG) embedded in the package as part (its content type by the
// part's extension) and shown as a picture of the body.
inline void AddSvgPicture(TDocxPackage& pkg, const std::string& svg, const std::string& part = "word/media/cizim.svg")
{
    const std::string extension = part.substr(part.rfind('.') + 1);
    AddDefaultType(pkg, extension, extension == "svg" ? "image/svg+xml" : "image/" + extension);
    pkg.SetPart(part, svg);
    AddRelationship(pkg, "word/document.xml", "rIdCizim", "image", part.substr(std::string("word/").size()), false);
    AddToBody(pkg, PictureRun("embed", "rIdCizim"));
}

// A one-pixel picture.
inline std::string Png()
{
    return std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
                       "\x01\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf"
                       "\xc0\x00\x00\x03\x01\x01\x00\xc9\xfe\x92\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                       69);
}

// An object embedded in the body: its package (or OLE file) as part, shown by a preview picture.
inline void AddEmbeddedObject(TDocxPackage& pkg, const std::string& part, const std::string& bytes, const char* progId)
{
    const char* const ns =
        R"(xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office")";
    const std::string extension = part.substr(part.rfind('.') + 1);
    AddDefaultType(pkg, extension,
                   extension == "bin" ? "application/vnd.openxmlformats-officedocument.oleObject"
                                      : "application/vnd.openxmlformats-officedocument.package");
    AddDefaultType(pkg, "png", "image/png");
    pkg.SetPart(part, bytes);
    pkg.SetPart("word/media/onizleme.png", Png());
    AddRelationship(pkg, "word/document.xml", "rIdNesne", extension == "bin" ? "oleObject" : "package",
                    part.substr(std::string("word/").size()), false);
    AddRelationship(pkg, "word/document.xml", "rIdOnizleme", "image", "media/onizleme.png", false);
    AddToBody(pkg, std::string("<w:p><w:r><w:object><v:shape ") + ns +
                       R"( id="_x0000_i1025" style="width:100pt;height:50pt"><v:imagedata r:id="rIdOnizleme"/>)"
                       R"(</v:shape><o:OLEObject )" +
                       ns + R"( Type="Embed" ProgID=")" + progId +
                       R"(" ShapeID="_x0000_i1025" DrawAspect="Content" ObjectID="_1" r:id="rIdNesne"/>)"
                       R"(</w:object></w:r></w:p>)");
}

// An OLE compound file (version 3, sectors of 512 bytes) whose directory holds
// the root and these streams of the given sizes; the streams' data is not written.
inline std::string OleObject(const std::vector<std::pair<std::string, std::uint32_t>>& streams)
{
    const auto put32 = [](std::string& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto put16 = [](std::string& b, std::size_t at, std::uint16_t v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>(v >> 8);
    };
    std::vector<std::pair<std::string, std::uint32_t>> entries{{"Root Entry", 0}};
    entries.insert(entries.end(), streams.begin(), streams.end());
    const std::size_t dirSectors = (entries.size() + 3) / 4;
    std::string b(512 * (2 + dirSectors), '\0');
    std::memcpy(b.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(b, 0x18, 0x3E);
    put16(b, 0x1A, 3);
    put16(b, 0x1C, 0xFFFE);
    put16(b, 0x1E, 9);
    put16(b, 0x20, 6);
    put32(b, 0x2C, 1);          // one sector of the allocation table: sector 0
    put32(b, 0x30, 1);          // the directory from sector 1
    put32(b, 0x38, 4096);       // streams below this size live in the mini stream
    put32(b, 0x3C, 0xFFFFFFFE); // no mini allocation table
    put32(b, 0x44, 0xFFFFFFFE); // no more of the allocation table
    for (std::size_t i = 0; i < 109; ++i) put32(b, 0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    // The allocation table: sector 0 is its own, the directory's sectors follow one another.
    const std::size_t fat = 512;
    for (std::size_t i = 0; i < 128; ++i) put32(b, fat + 4 * i, 0xFFFFFFFF);
    put32(b, fat, 0xFFFFFFFD);
    for (std::size_t i = 0; i < dirSectors; ++i)
        put32(b, fat + 4 * (1 + i), i + 1 == dirSectors ? 0xFFFFFFFE : static_cast<std::uint32_t>(i + 2));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::size_t e = 1024 + 128 * k;
        const std::string& name = entries[k].first;
        for (std::size_t i = 0; i < name.size(); ++i) put16(b, e + 2 * i, static_cast<unsigned char>(name[i]));
        put16(b, e + 0x40, static_cast<std::uint16_t>(2 * (name.size() + 1)));
        b[e + 0x42] = static_cast<char>(k == 0 ? 5 : 2);
        put32(b, e + 0x44, 0xFFFFFFFF);
        put32(b, e + 0x48, 0xFFFFFFFF);
        put32(b, e + 0x4C, k == 0 && entries.size() > 1 ? 1 : 0xFFFFFFFF);
        if (k > 0 && k + 1 < entries.size()) put32(b, e + 0x48, static_cast<std::uint32_t>(k + 1));
        put32(b, e + 0x74, 0xFFFFFFFE);
        put32(b, e + 0x78, entries[k].second);
    }
    return b;
}

// How a template reaches outside its file (or is broken), for tables of cases.
enum class Outside {
    LinkedPicture,    // a picture linked to target
    LinkedHeader,     // the header part itself outside the package
    LinkedObject,     // an OLE object linked to a file
    AttachedTemplate, // the settings' attached template
    PictureField,     // an INCLUDEPICTURE field, its code split over runs
    Hyperlink,        // a clickable link: allowed
    PartOutside,      // a relationship to a part above the package ("../../etc/passwd")
    SvgPicture,       // a drawing (SVG) whose <image> takes its picture from target
    WordObject,       // an embedded Word document whose own picture is linked to target
    HyperlinkPicture, // a picture linked through a hyperlink's relationship
    LowerCaseMode,    // a linked picture whose TargetMode is written "external"
};

// The standard paper with one such link added.
inline void WriteReaching(const std::string& path, Outside how, const std::string& target)
{
    WriteStandard(path, "DOKUZLAR");
    TDocxPackage pkg = TDocxPackage::Read(path);
    const std::string doc = "word/document.xml";
    switch (how) {
    case Outside::LinkedPicture:
        AddRelationship(pkg, doc, "rIdDis1", "image", target, true);
        AddToBody(pkg, PictureRun("link", "rIdDis1"));
        break;
    case Outside::LinkedHeader:
        AddRelationship(pkg, doc, "rIdDis1", "header", target, true);
        AddToSection(pkg, R"(<w:headerReference w:type="default" r:id="rIdDis1"/>)");
        break;
    case Outside::LinkedObject:
        AddRelationship(pkg, doc, "rIdDis1", "oleObject", target, true);
        AddToBody(pkg, R"(<w:p><w:r><w:object><o:OLEObject xmlns:o="urn:schemas-microsoft-com:office:office")"
                       R"( Type="Link" ProgID="Excel.Sheet.12" ShapeID="_x0000_i1025" DrawAspect="Content")"
                       R"( r:id="rIdDis1" UpdateMode="Always"/></w:object></w:r></w:p>)");
        break;
    case Outside::AttachedTemplate: {
        pkg.SetPart("word/settings.xml",
                    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                    R"(<w:settings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
                    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                    R"(<w:attachedTemplate r:id="rIdDis1"/></w:settings>)");
        std::string types = pkg.Part("[Content_Types].xml");
        types.insert(types.find("</Types>"), R"(<Override PartName="/word/settings.xml" ContentType="application/)"
                                             R"(vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/>)");
        pkg.SetPart("[Content_Types].xml", types);
        AddRelationship(pkg, doc, "rIdAyar", "settings", "settings.xml", false);
        AddRelationship(pkg, "word/settings.xml", "rIdDis1", "attachedTemplate", target, true);
        break;
    }
    case Outside::PictureField:
        AddToBody(pkg, "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                       "<w:r><w:instrText xml:space=\"preserve\"> INCLUDEPIC</w:instrText></w:r>"
                       "<w:r><w:instrText xml:space=\"preserve\">TURE \"" +
                           Escape(target) +
                           "\" \\d </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                           "<w:r><w:t>resim</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>");
        break;
    case Outside::Hyperlink:
        AddRelationship(pkg, doc, "rIdDis1", "hyperlink", target, true);
        AddToBody(pkg, R"(<w:p><w:hyperlink r:id="rIdDis1"><w:r><w:t>Okulun sitesi</w:t></w:r></w:hyperlink></w:p>)");
        break;
    case Outside::PartOutside:
        AddRelationship(pkg, doc, "rIdDis1", "image", target, false);
        AddToBody(pkg, PictureRun("embed", "rIdDis1"));
        break;
    case Outside::SvgPicture:
        AddSvgPicture(pkg, R"(<?xml version="1.0" encoding="UTF-8"?><svg xmlns="http://www.w3.org/2000/svg" )"
                           R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="100">)"
                           R"(<image width="100" height="100" xlink:href=")" +
                               Escape(target) + "\"/></svg>");
        break;
    case Outside::WordObject: {
        const std::string inner = path + ".ic.docx";
        WriteReaching(inner, Outside::LinkedPicture, target);
        std::string bytes;
        ReadFileBytes(inner, bytes);
        std::remove(inner.c_str());
        AddEmbeddedObject(pkg, "word/embeddings/Belge1.docx", bytes, "Word.Document.12");
        break;
    }
    case Outside::HyperlinkPicture:
        AddRelationship(pkg, doc, "rIdDis1", "hyperlink", target, true);
        AddToBody(pkg, PictureRun("link", "rIdDis1"));
        break;
    case Outside::LowerCaseMode: {
        AddRelationship(pkg, doc, "rIdDis1", "image", target, true);
        const std::string rels = "word/_rels/document.xml.rels";
        std::string xml = pkg.Part(rels);
        const std::string mode = "TargetMode=\"External\"";
        xml.replace(xml.find(mode), mode.size(), "TargetMode=\"external\"");
        pkg.SetPart(rels, xml);
        AddToBody(pkg, PictureRun("link", "rIdDis1"));
        break;
    }
    }
    WriteFileAtomic(path, pkg.ToBytes());
}

// What the template check says of the template at path, shown as shownName:
// its refusal, or nothing when it accepts the template.
inline std::string TemplateRefusal(const std::string& path, const std::string& shownName)
{
    try {
        TWordDocument::CheckTemplate(path, shownName);
    } catch (const EWordError& e) {
        return e.what();
    }
    return {};
}

} // namespace paper_template
