#pragma once
// The templates of one run of exam papers, each taken from its file once: its
// bytes are read (no more than a Word file may hold), a Word 97-2003 file is
// converted to .docx once by LibreOffice from a copy of those bytes, what is
// then held is checked as a template (nothing in it reaches outside the file),
// and every paper of the run is opened from those checked bytes, kept in the
// run's file store under a name of its own. A template file that is changed or
// replaced during the run changes none of the run's papers.
//
//     TRunTemplates templates(files, [&]() -> TLibreOffice& { return office; });
//     TWordApplication word;
//     word.Files = templates.Store();
//     word.Documents.Open(templates.Hold(path));

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "DocxPackage.h"

class TLibreOffice;
class TPrivateFolder;
class TWordFileStore;

class TRunTemplates {
public:
    // files: the store the run's papers are opened from (a new one when null);
    // office: the run's LibreOffice, asked for only when a template is a .doc file.
    TRunTemplates(std::shared_ptr<TWordFileStore> files, std::function<TLibreOffice&()> office);
    ~TRunTemplates();
    TRunTemplates(const TRunTemplates&) = delete;
    TRunTemplates& operator=(const TRunTemplates&) = delete;

    // The name in Store() under which the template of the file path is held for
    // the run: read, converted and checked at the first call, taken as it was
    // then at every later one. Empty when the conversion of a .doc template was
    // cancelled. Throws EWordError (Turkish, naming the file) when the file cannot
    // be read or converted, or the check refuses it.
    std::string Hold(const std::string& path);
    bool Holds(const std::string& path) const { return held_.count(path) != 0; }
    const std::shared_ptr<TWordFileStore>& Store() const { return files_; }
    // Template files read from the disk so far.
    int DiskReads() const { return reads_; }

    TDocxLimits Limits;
    // Called with the path when a template's file has been read, before its bytes are used.
    std::function<void(const std::string& path)> AfterRead;

private:
    // The .docx bytes of a Word 97-2003 file's bytes; false when the conversion was cancelled.
    bool Convert(const std::string& path, std::string& bytes);

    std::shared_ptr<TWordFileStore> files_;
    std::function<TLibreOffice&()> office_;
    std::unique_ptr<TPrivateFolder> folder_;  // the copies that LibreOffice converts
    std::map<std::string, std::string> held_; // file -> its name in the store
    int reads_ = 0;
    int conversions_ = 0;
};
