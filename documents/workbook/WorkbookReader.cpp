/*
 * Reads a workbook file into TWorkbookData, taking the .xlsx or the .xls path by the file's first
 * bytes. For .xlsx, TPackage opens the zip and hands out parts, counting unpacked bytes and XML
 * items against TWorkbookLimits. ReadXlsx follows the root and workbook relationships, loads the
 * shared strings and styles once, then calls ReadSheet for each sheet in scope. One TKept totals
 * the text and cells kept over the whole read. A part's XML tree lives only as long as its
 * TXmlPart. An .xls file is size-checked and handed to a helper process, and every refusal becomes
 * an EExcelError naming the file.
 */
#include "WorkbookReader.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "DecimalText.h"
#include "ExcelError.h"
#include "ExcelSheet.h"
#include "XlsReaderProcess.h"

namespace {

// 256 MiB, compared with the file's size on disk before the helper is started.
constexpr std::uintmax_t MaxXlsBytes = 256ull << 20; // an .xls file

// Messages carry only the file name, never its folder.
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

[[noreturn]] void Damaged(const std::string& path, const std::string& why)
{
    throw EExcelError("\"" + FileName(path) + "\" okunamadı: " + why);
}

[[noreturn]] void TooLarge(const std::string& path, const std::string& what)
{
    throw EExcelError("\"" + FileName(path) + "\" okunamadı: " + what +
                      " izin verilen sınırı aşıyor. Dosya çok büyük ya da bozuk.");
}

// ---- .xlsx ------------------------------------------------------------------

struct TZipCloser {
    // zip_discard closes the archive without writing anything back, which fits the read-only open.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct TZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// One XML part and the text its nodes point into (parsed in place).
struct TXmlPart {
    // Doc's names and values point into Text after the in-place parse, so Text must outlive Doc.
    // Members are destroyed in reverse order, so Doc goes first.
    std::string Text;
    pugi::xml_document Doc;
};

class TPackage {
public:
    TPackage(const std::string& path, const TWorkbookLimits& limits) : path_(path), limits_(limits)
    {
        int err = 0;
        zip_.reset(zip_open(path.c_str(), ZIP_RDONLY, &err));
        if (!zip_) Damaged(path, "dosya bir Excel 2007 çalışma kitabı değil ya da bozuk.");
        const zip_int64_t entries = zip_get_num_entries(zip_.get(), 0);
        // A negative entry count is refused with the same message as too many entries.
        if (entries < 0 || static_cast<std::uint64_t>(entries) > limits_.Parts) TooLarge(path, "bölüm sayısı");
    }
    // Flags 0 make the match exact and case-sensitive.
    bool Has(const std::string& name) const { return zip_name_locate(zip_.get(), name.c_str(), 0) >= 0; }
    // The unpacked part; throws when it is missing or larger than the caps. The
    // size the zip directory gives is checked before anything is allocated; the
    // bytes actually unpacked are counted as well, since that size may lie.
    std::string Read(const std::string& name)
    {
        const zip_int64_t index = zip_name_locate(zip_.get(), name.c_str(), 0);
        if (index < 0) Damaged(path_, "\"" + name + "\" bölümü yok.");
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0)
            Damaged(path_, "\"" + name + "\" bölümü okunamadı.");
        if ((st.valid & ZIP_STAT_SIZE) != 0) {
            // The part's size is compared with TotalBytes minus total_ rather than added to
            // total_, so nothing can overflow. total_ never exceeds TotalBytes when Read starts,
            // because passing it throws. Example: with 512 MiB allowed and 500 MiB already read, a
            // part claiming 20 MiB is refused before any allocation.
            if (st.size > limits_.PartBytes || st.size > limits_.TotalBytes - total_) TooLarge(path_, "açılmış boyutu");
        }
        std::unique_ptr<zip_file_t, TZipFileCloser> f(zip_fopen_index(zip_.get(), static_cast<zip_uint64_t>(index), 0));
        if (!f) Damaged(path_, "\"" + name + "\" bölümü açılamadı.");
        std::string out;
        if ((st.valid & ZIP_STAT_SIZE) != 0) out.reserve(static_cast<std::size_t>(st.size));
        std::vector<char> buf(65536);
        for (;;) {
            // Up to 64 KiB per call; 0 marks the end of the part and a negative value an error.
            const zip_int64_t n = zip_fread(f.get(), buf.data(), buf.size());
            if (n < 0) Damaged(path_, "\"" + name + "\" bölümü bozuk.");
            if (n == 0) break;
            // total_ keeps growing over every part read from this package, so the total cap bounds
            // the whole read, not one part.
            total_ += static_cast<std::uint64_t>(n);
            if (out.size() + static_cast<std::size_t>(n) > limits_.PartBytes || total_ > limits_.TotalBytes)
                TooLarge(path_, "açılmış boyutu");
            out.append(buf.data(), static_cast<std::size_t>(n));
        }
        return out;
    }
    // The part parsed. Every element and attribute becomes a node of some tens
    // of bytes, so their number is bounded before the tree is built: a small
    // part of empty cells would otherwise take far more memory than its size.
    std::unique_ptr<TXmlPart> Xml(const std::string& name)
    {
        auto part = std::make_unique<TXmlPart>();
        part->Text = Read(name);
        std::uint64_t items = 0;
        // Each element needs one '<' and each attribute one '=', so the count is never below
        // elements plus attributes. Closing tags and '=' inside text push it higher.
        for (const char ch : part->Text) items += (ch == '<' || ch == '=') ? 1 : 0;
        if (items > limits_.XmlItems) TooLarge(path_, "\"" + name + "\" bölümündeki öğe sayısı");
        // parse_ws_pcdata_single keeps a whitespace-only text when it is a node's only child, so a
        // <t> holding just spaces keeps them.
        if (!part->Doc.load_buffer_inplace(part->Text.data(), part->Text.size(),
                                           pugi::parse_default | pugi::parse_ws_pcdata_single))
            Damaged(path_, "\"" + name + "\" bölümü geçerli XML değil.");
        return part;
    }

private:
    std::string path_;
    TWorkbookLimits limits_;
    std::unique_ptr<zip_t, TZipCloser> zip_;
    std::uint64_t total_ = 0;
};

// Element and attribute names without their namespace prefix.
const char* Local(const char* name)
{
    // The last colon is taken: "x:sheet" gives "sheet", and a name with no colon is returned
    // whole.
    const char* colon = std::strrchr(name, ':');
    return colon != nullptr ? colon + 1 : name;
}
bool Is(const pugi::xml_node& n, const char* local) { return std::strcmp(Local(n.name()), local) == 0; }

pugi::xml_node Child(const pugi::xml_node& n, const char* local)
{
    // Returns the first match or pugixml's null node. A null node has no children or attributes,
    // so chained lookups over missing elements yield empty results instead of failing.
    for (pugi::xml_node c : n.children())
        if (Is(c, local)) return c;
    return {};
}

pugi::xml_attribute Attr(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_attribute a : n.attributes())
        if (std::strcmp(Local(a.name()), local) == 0) return a;
    return {};
}

// The text of a string item: its own <t>, or the <t> of every rich run; phonetic runs left out.
std::string StringItem(const pugi::xml_node& si)
{
    std::string text;
    // Only direct <t> children and the <t> inside <r> runs are read, in document order. Any other
    // child adds nothing.
    for (pugi::xml_node c : si.children()) {
        if (Is(c, "t"))
            text += c.text().get();
        else if (Is(c, "r"))
            for (pugi::xml_node t : c.children())
                if (Is(t, "t")) text += t.text().get();
    }
    return text;
}

// A part's path from a relationship target, relative to the folder of the part that refers to it.
std::string ResolveTarget(const std::string& baseFolder, const std::string& target)
{
    // A leading slash counts from the package root: "/xl/styles.xml" gives "xl/styles.xml".
    // Otherwise the target is joined and normalised: from "xl", "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml", and "../a.xml" gives "a.xml".
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::filesystem::path p = std::filesystem::path(baseFolder) / target;
    return p.lexically_normal().generic_string();
}

std::map<std::string, std::string> Relationships(TPackage& pkg, const std::string& relsName, const std::string& folder)
{
    std::map<std::string, std::string> out;
    // A package without this rels part yields an empty map, and callers fall back on their
    // defaults.
    if (!pkg.Has(relsName)) return out;
    const auto part = pkg.Xml(relsName);
    // Maps each Id to its resolved target; a repeated Id keeps the last one. Attributes are
    // matched by local name.
    for (pugi::xml_node r : Child(part->Doc, "Relationships").children())
        if (Is(r, "Relationship")) out[Attr(r, "Id").value()] = ResolveTarget(folder, Attr(r, "Target").value());
    return out;
}

// A missing attribute gives the fallback.
int Int(const pugi::xml_attribute& a, int fallback) { return a ? a.as_int(fallback) : fallback; }

// pugixml reads numbers with strtod, which stops at the point on a Turkish desktop.
double Decimal(const char* text, double fallback) { return ParseDecimal(text).value_or(fallback); }

std::vector<TWorkbookData::Style> ReadStyles(TPackage& pkg, const std::string& name)
{
    std::vector<TWorkbookData::Style> styles;
    if (name.empty() || !pkg.Has(name)) return styles;
    const auto part = pkg.Xml(name);
    const pugi::xml_node sheet = Child(part->Doc, "styleSheet");
    std::vector<int> fontSizes;
    // Font sizes are rounded to whole points, with halves rounded away from zero: 10.5 gives 11. A
    // font without sz gives 0.
    for (pugi::xml_node f : Child(sheet, "fonts").children())
        if (Is(f, "font"))
            fontSizes.push_back(static_cast<int>(std::lround(Decimal(Attr(Child(f, "sz"), "val").value(), 0))));
    std::vector<bool> bordered;
    for (pugi::xml_node b : Child(sheet, "borders").children()) {
        if (!Is(b, "border")) continue;
        bool all = true;
        for (const char* edge : {"left", "right", "top", "bottom"}) {
            const std::string style = Attr(Child(b, edge), "style").value();
            // A border counts only when all four edges carry a style other than "none", so a
            // partial border yields no line.
            all = all && !style.empty() && style != "none";
        }
        bordered.push_back(all);
    }
    for (pugi::xml_node xf : Child(sheet, "cellXfs").children()) {
        if (!Is(xf, "xf")) continue;
        TWorkbookData::Style s;
        const int font = Int(Attr(xf, "fontId"), 0);
        // A font id out of range is ignored. Size 11 is left as 0, since 0 already stands for the
        // default 11.
        if (font >= 0 && font < static_cast<int>(fontSizes.size()) && fontSizes[static_cast<std::size_t>(font)] != 11)
            s.FontSize = fontSizes[static_cast<std::size_t>(font)];
        const int border = Int(Attr(xf, "borderId"), 0);
        if (border >= 0 && border < static_cast<int>(bordered.size()) && bordered[static_cast<std::size_t>(border)])
            s.LineStyle = xlContinuous;
        const pugi::xml_node al = Child(xf, "alignment");
        const std::string h = Attr(al, "horizontal").value();
        const std::string v = Attr(al, "vertical").value();
        // Values other than those listed, "bottom" among them, fall to 0, the model's default.
        s.HAlign = h == "center" ? xlCenter : h == "left" ? xlLeft : h == "right" ? xlRight : 0;
        s.VAlign = v == "center" ? xlCenter : v == "top" ? xlTop : 0;
        s.Wrap = Attr(al, "wrapText").as_bool(false);
        s.Shrink = Attr(al, "shrinkToFit").as_bool(false);
        // Styles are pushed in cellXfs order, so a cell's s attribute indexes this vector
        // directly.
        styles.push_back(s);
    }
    return styles;
}

// Inverse of the stored column width: the width in characters of the default font.
double CharacterWidth(double stored)
{
    // Example: stored 8.43 gives 59.01 + 0.5, floored to 59 pixels. That is over 12, so (59 − 5) /
    // 7 = 7.714, rounded to 7.71 characters. Stored 1 gives 7 pixels and 7 / 12 = 0.58.
    const double pixels = std::floor(stored * 7 + 0.5);
    const double chars = pixels <= 12 ? pixels / 12 : (pixels - 5) / 7;
    return std::round(chars * 100) / 100;
}

// What one package read has kept so far, against the bounds of the limits.
class TKept {
public:
    TKept(const std::string& path, const TWorkbookLimits& limits) : path_(path), limits_(limits) {}
    void Text(std::size_t bytes)
    {
        // The sum runs over the shared strings and every sheet of one read and throws once it
        // passes TextBytes.
        text_ += bytes;
        if (text_ > limits_.TextBytes) TooLarge(path_, "metinlerin toplam uzunluğu");
    }
    void Cell()
    {
        // The count is tested after the increment, so exactly Cells cells are allowed and the next
        // one throws.
        if (++cells_ > limits_.Cells) TooLarge(path_, "hücre sayısı");
    }

private:
    // Only references are held, so a TKept must not outlive the path and limits it was given. In
    // ReadXlsx both are parameters that outlive it.
    const std::string& path_;
    const TWorkbookLimits& limits_;
    std::uint64_t text_ = 0;
    std::uint64_t cells_ = 0;
};

using TSharedStrings = std::vector<std::shared_ptr<const std::string>>;

void ReadSheet(TPackage& pkg, const std::string& partName, const TSharedStrings& shared,
               const std::vector<TWorkbookData::Style>& styles, const TWorkbookScope& scope, TKept& kept,
               TWorkbookData::Sheet& sheet, const std::string& path)
{
    const auto part = pkg.Xml(partName);
    const pugi::xml_node ws = Child(part->Doc, "worksheet");
    for (pugi::xml_node col : Child(ws, "cols").children()) {
        if (!Is(col, "col") || !Attr(col, "width")) continue;
        const int lo = Int(Attr(col, "min"), 0), hi = Int(Attr(col, "max"), 0);
        if (lo < 1 || hi < lo || hi > ExcelMaxColumns) continue;
        // A width for every column to the last one is a default, not a setting.
        if (hi - lo > 1000) continue;
        for (int c = lo; c <= hi; ++c)
            if (scope.Keeps(1, c)) sheet.ColumnWidths[c] = CharacterWidth(Decimal(Attr(col, "width").value(), 0));
    }
    int rowNo = 0;
    for (pugi::xml_node row : Child(ws, "sheetData").children()) {
        if (!Is(row, "row")) continue;
        // A row without r follows the previous one: r="3" and then no r give rows 3 and 4. A row
        // number out of range rejects the whole file, while rows past LastRow are only skipped.
        rowNo = Int(Attr(row, "r"), rowNo + 1);
        if (rowNo < 1 || rowNo > ExcelMaxRows) Damaged(path, "satır numarası geçersiz.");
        if (rowNo > scope.LastRow) continue;
        // The height is taken only with customHeight set; a missing ht gives 0.
        if (Attr(row, "customHeight").as_bool(false)) sheet.RowHeights[rowNo] = Decimal(Attr(row, "ht").value(), 0);
        // colNo restarts on each row. A cell without r takes the column after the previous cell,
        // and a cell with r sets both r and colNo from its address.
        int colNo = 0;
        for (pugi::xml_node c : row.children()) {
            if (!Is(c, "c")) continue;
            int r = rowNo;
            if (const pugi::xml_attribute ref = Attr(c, "r")) {
                try {
                    TExcelSheet::ParseCellAddress(ref.value(), r, colNo);
                } catch (const EExcelError&) {
                    Damaged(path, "hücre adresi geçersiz.");
                }
            } else {
                ++colNo;
            }
            if (colNo < 1 || colNo > ExcelMaxColumns) Damaged(path, "sütun numarası geçersiz.");
            // The scope is tested with the row from the cell's own address, which can differ from
            // the row element's number.
            if (!scope.Keeps(r, colNo)) continue;
            TWorkbookData::Cell cell;
            const int s = Int(Attr(c, "s"), 0);
            // Index 0 is the workbook's default style and counts as unstyled. An index past the
            // styles read also leaves the default Format.
            const bool styled = s > 0 && s < static_cast<int>(styles.size());
            if (styled) cell.Format = styles[static_cast<std::size_t>(s)];
            const std::string type = Attr(c, "t").value();
            const pugi::xml_node v = Child(c, "v");
            bool hasValue = true;
            if (type == "s") {
                // A missing <v> reads as -1 and is rejected along with any index outside the
                // shared list.
                const long long k = v.text().as_llong(-1);
                if (k < 0 || k >= static_cast<long long>(shared.size()))
                    Damaged(path, "ortak metin numarası geçersiz.");
                // The cell shares the loaded string's pointer, and its bytes were already counted
                // in kept when loaded.
                cell.Text = TWorkbookData::SharedText(shared[static_cast<std::size_t>(k)]);
            } else if (type == "inlineStr") {
                std::string text = StringItem(Child(c, "is"));
                kept.Text(text.size());
                cell.Text = std::move(text);
            } else if (type == "b") {
                // Any nonzero value is TRUE.
                cell.Text = v.text().as_int() != 0 ? "TRUE" : "FALSE";
            } else if (type == "str" || type == "e") {
                std::string text = v.text().get();
                kept.Text(text.size());
                cell.Text = std::move(text);
            } else if (v) {
                cell.IsNumber = true;
                cell.Number = Decimal(v.text().get(), 0);
                cell.Text = NumberText(cell.Number);
            } else {
                hasValue = false;
            }
            // A cell with neither value nor format holds nothing a caller could read.
            if (!hasValue && !styled) continue;
            // A repeated address replaces the earlier cell.
            kept.Cell();
            sheet.Cells[{r, colNo}] = std::move(cell);
        }
    }
    for (pugi::xml_node m : Child(ws, "mergeCells").children()) {
        if (!Is(m, "mergeCell")) continue;
        const std::string ref = Attr(m, "ref").value();
        const std::size_t colon = ref.find(':');
        // A ref without a colon is skipped.
        if (colon == std::string::npos) continue;
        TWorkbookData::Area a;
        try {
            TExcelSheet::ParseCellAddress(ref.substr(0, colon), a.Row1, a.Col1);
            TExcelSheet::ParseCellAddress(ref.substr(colon + 1), a.Row2, a.Col2);
        } catch (const EExcelError&) {
            Damaged(path, "birleştirilmiş alan geçersiz.");
        }
        // Merges are not filtered by the scope and stay in file order, the order MergeAt searches.
        sheet.Merges.push_back(a);
    }
    for (pugi::xml_node b : Child(ws, "rowBreaks").children())
        if (Is(b, "brk")) {
            const int id = Int(Attr(b, "id"), 0);
            // id + 1 turns the break's id into the row below the break, which PageBreaks records.
            // Requiring id below ExcelMaxRows keeps that row in range.
            if (id >= 1 && id < ExcelMaxRows) sheet.PageBreaks.insert(id + 1);
        }
    if (const pugi::xml_node pm = Child(ws, "pageMargins")) {
        // The value is multiplied by 72: 0.75 gives 54 points. The fallback −1/72 makes a missing
        // attribute come out as −1, the model's default.
        sheet.LeftMargin = Decimal(Attr(pm, "left").value(), -1.0 / 72) * 72;
        sheet.RightMargin = Decimal(Attr(pm, "right").value(), -1.0 / 72) * 72;
        sheet.TopMargin = Decimal(Attr(pm, "top").value(), -1.0 / 72) * 72;
        sheet.BottomMargin = Decimal(Attr(pm, "bottom").value(), -1.0 / 72) * 72;
    }
    if (const pugi::xml_node ps = Child(ws, "pageSetup")) {
        // Only the exact value "landscape" sets it; anything else leaves portrait.
        sheet.Landscape = std::string_view(Attr(ps, "orientation").as_string()) == "landscape";
        sheet.PaperSize = std::clamp(Int(Attr(ps, "paperSize"), 0), 0, 255);
        // The fit counts hold only when the sheet asks to be fitted to pages; 1 when not given.
        const pugi::xml_node setup = Child(Child(ws, "sheetPr"), "pageSetUpPr");
        // Without fitToPage the counts stay 0, so the sheet prints at its size. A missing count
        // becomes 1, and a count given as 0 stays 0.
        if (setup && Attr(setup, "fitToPage").as_bool(false)) {
            sheet.FitPagesWide = std::clamp(Int(Attr(ps, "fitToWidth"), 1), 0, 32767);
            sheet.FitPagesTall = std::clamp(Int(Attr(ps, "fitToHeight"), 1), 0, 32767);
        }
    }
}

TExcelWorkbook ReadXlsx(const std::string& path, const TWorkbookScope& scope, const TWorkbookLimits& limits)
{
    TPackage pkg(path, limits);
    // This path is used when the root rels name no workbook.
    std::string workbookPart = "xl/workbook.xml";
    // The map is ordered by Id, so if several targets contain the word, the one with the greatest
    // Id wins.
    for (const auto& [id, target] : Relationships(pkg, "_rels/.rels", ""))
        if (target.find("workbook") != std::string::npos || target.find("Workbook") != std::string::npos)
            workbookPart = target;
    if (!pkg.Has(workbookPart)) Damaged(path, "dosya bir Excel çalışma kitabı değil.");
    const std::filesystem::path wbPath(workbookPart);
    const std::string folder = wbPath.parent_path().generic_string();
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a workbook at the root gives "_rels/"
    // plus its name plus ".rels".
    const std::string relsName =
        (folder.empty() ? std::string() : folder + "/") + "_rels/" + wbPath.filename().string() + ".rels";
    const auto rels = Relationships(pkg, relsName, folder);

    std::string sharedPart, stylesPart;
    {
        // The parts by their relationship type would need the rels' Type; their usual names serve.
        for (const auto& [id, target] : rels) {
            // 17 and 10 are the lengths of "sharedStrings.xml" and "styles.xml", so any target
            // ending in them matches.
            if (target.size() >= 17 && target.compare(target.size() - 17, 17, "sharedStrings.xml") == 0)
                sharedPart = target;
            if (target.size() >= 10 && target.compare(target.size() - 10, 10, "styles.xml") == 0) stylesPart = target;
        }
    }
    // One counter spans the shared strings and all sheets, so the caps bound the whole workbook.
    TKept kept(path, limits);
    // Each shared string is held once; the cells that use it share it.
    TSharedStrings shared;
    // With no shared part the list stays empty, and any "s" cell is then rejected as damaged.
    if (!sharedPart.empty() && pkg.Has(sharedPart)) {
        const auto part = pkg.Xml(sharedPart);
        for (pugi::xml_node si : Child(part->Doc, "sst").children())
            if (Is(si, "si")) {
                std::string text = StringItem(si);
                kept.Text(text.size());
                shared.push_back(std::make_shared<const std::string>(std::move(text)));
            }
    }
    // An empty stylesPart gives no styles, and every cell stays unstyled.
    const auto styles = ReadStyles(pkg, stylesPart);

    TWorkbookData book;
    book.FullName = path;
    std::vector<std::pair<std::string, std::string>> sheets; // name, part
    {
        // Each tree is freed at the end of its block, so while sheets are read, only one sheet's
        // tree is held at a time.
        const auto wb = pkg.Xml(workbookPart);
        for (pugi::xml_node s : Child(Child(wb->Doc, "workbook"), "sheets").children()) {
            if (!Is(s, "sheet")) continue;
            // Attr matches by local name, so "r:id" is found as "id".
            const auto it = rels.find(Attr(s, "id").value());
            if (it == rels.end() || !pkg.Has(it->second)) Damaged(path, "bir sayfanın bölümü yok.");
            // The test comes before the push, so at most Parts sheets are listed.
            if (sheets.size() >= limits.Parts) TooLarge(path, "sayfa sayısı");
            sheets.emplace_back(Attr(s, "name").value(), it->second);
        }
    }
    for (const auto& [name, part] : sheets) {
        // After emplace_back, SheetCount() is this sheet's 1-based number. With Sheets = 2, the
        // third sheet is listed but not read.
        TWorkbookData::Sheet& sheet = book.Sheets.emplace_back();
        sheet.Name = name;
        // Sheets past the caller's are listed, not read.
        if (scope.Sheets == 0 || book.SheetCount() <= scope.Sheets)
            ReadSheet(pkg, part, shared, styles, scope, kept, sheet, path);
    }
    return TExcelWorkbook(std::move(book));
}

// ---- .xls -------------------------------------------------------------------

// Read in a helper process of its own (XlsReaderProcess.h): the .xls library is
// not trusted with files from outside.
TExcelWorkbook ReadXls(const std::string& path)
{
    std::error_code ec;
    // The error-code form turns a file that cannot be sized into the message below instead of a
    // filesystem_error.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) Damaged(path, "dosya açılamadı.");
    if (size > MaxXlsBytes) Damaged(path, "dosya izin verilen boyuttan büyük.");
    return TXlsReaderProcess().Read(path);
}

} // namespace

TWorkbookFormat DetectWorkbookFormat(const std::string& head)
{
    static const char zip[] = {'P', 'K', 3, 4};
    static const unsigned char ole[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // A head shorter than a signature cannot match it; the four-byte signature is tested first.
    if (head.size() >= 4 && std::memcmp(head.data(), zip, 4) == 0) return TWorkbookFormat::Xlsx;
    if (head.size() >= 8 && std::memcmp(head.data(), ole, 8) == 0) return TWorkbookFormat::Xls;
    return TWorkbookFormat::Unknown;
}

bool TWorkbookScope::Keeps(int row, int col) const
{
    // Example: with LastRow 10 and Columns {1, 3}, (5, 3) is kept, while (5, 2) and (11, 1) are
    // not.
    return row <= LastRow && (Columns.empty() || Columns.count(col) != 0);
}

TExcelWorkbook ReadWorkbookFile(const std::string& path, const TWorkbookScope& scope, const TWorkbookLimits& limits)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EExcelError("\"" + FileName(path) + "\" açılamadı.");
    // Up to 8 bytes are read, and head shrinks to what was actually read, so a file under 4 bytes
    // is Unknown.
    std::string head(8, '\0');
    in.read(head.data(), 8);
    head.resize(static_cast<std::size_t>(in.gcount()));
    // The stream is closed before the readers reopen the file by its path.
    in.close();
    switch (DetectWorkbookFormat(head)) {
    case TWorkbookFormat::Xlsx: return ReadXlsx(path, scope, limits);
    case TWorkbookFormat::Xls: return ReadXls(path);
    default: throw EExcelError("\"" + FileName(path) + "\" bir Excel çalışma kitabı değil.");
    }
}
