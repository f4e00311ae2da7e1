/*
 * Wraps one document for its host. SaveAs and PrintOut first check that the document is open and
 * hand the work to the host. SaveAs then moves path and name to the new file, so a later Close
 * with changes writes there.
 */
#include "WordOpenDocument.h"

#include <filesystem>

#include "WordHost.h"

TWordOpenDocument::TWordOpenDocument(TWordHost& host, TWordDocument doc, std::string path, std::string name)
    : host_(host), doc_(std::move(doc)), path_(std::move(path)), name_(std::move(name))
{}

void TWordOpenDocument::CheckOpen() const
{
    if (closed_) throw EWordError("\"" + name_ + "\" belgesi kapatıldı.");
}

void TWordOpenDocument::SaveAs(const std::string& path, int format)
{
    CheckOpen();
    if (format != wdFormatDocumentDefault) throw EWordError("Belge yalnızca .docx biçiminde kaydedilebilir.");
    host_.SaveDocument(doc_, path);
    path_ = path;
    name_ = std::filesystem::path(path).filename().string();
}

void TWordOpenDocument::Close(int saveChanges)
{
    // A second Close does nothing.
    if (closed_) return;
    // Marked closed first: a failing save still leaves the document closed, as Word's Close does.
    closed_ = true;
    // Any nonzero value saves, but an empty path (a new or converted document) writes nothing.
    if (saveChanges != wdDoNotSaveChanges && !path_.empty()) host_.SaveDocument(doc_, path_);
}

void TWordOpenDocument::PrintOut()
{
    CheckOpen();
    host_.PrintDocument(doc_, name_);
}
