// Fuzzing harness: a Word template (".docx") checked as it is when chosen
// (every part, embedded objects, pictures and OLE files read through), opened
// as a package, its body read, its placeholders replaced as an exam paper's
// are, and written back.

#include <cstdint>
#include <string>

#include "DocxPackage.h"
#include "FuzzFolder.h"
#include "WordDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static TFuzzFolder folder;
    try {
        TWordDocument::CheckTemplate(folder.Write("sablon.docx", bytes), "sablon.docx");
    } catch (const EWordError&) {}
    try {
        TDocxPackage package = TDocxPackage::FromBytes(bytes, "sablon.docx");
        TWordDocument doc = TWordDocument::FromPackage(std::move(package), "sablon.docx");
        (void)doc.Text();
        doc.ReplaceAll("X_ADI", "Şükrü Çağlar", true);
        doc.ReplaceAll("x_sinif", "9/A", false);
        doc.ReplaceFirst("X_NO", "1234", true);
        doc.GoToFirstPage();
        doc.InsertPageBreak();
        (void)doc.Text();
        const std::string written = doc.Package().ToBytes();
        // What was written reads back.
        (void)TWordDocument::FromPackage(TDocxPackage::FromBytes(written, "kagit.docx"), "kagit.docx").Text();
    } catch (const EWordError&) {}
    return 0;
}
