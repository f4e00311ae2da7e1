#pragma once
// The Word files of one run of exam papers, kept in memory: each template is
// read from disk once per run, and each paper, saved under a scratch name that
// this store hands out, goes on to its room file without touching the disk.
// The packages share their parts, so a template's pictures are held once
// however many papers are made from it.

#include <map>
#include <string>

#include "DocxPackage.h"

class TWordFileStore {
public:
    // A name under which a document can be saved into this store; no file of
    // the disk ever has it.
    std::string ScratchPath(const std::string& name) const;
    bool IsScratch(const std::string& path) const;

    // The package of a file read before or saved to a scratch name; nullptr when the store has none.
    const TDocxPackage* Find(const std::string& path) const;
    void Keep(const std::string& path, TDocxPackage package);
    // How many files were read from the disk into the store.
    int DiskReads() const { return diskReads_; }
    void CountDiskRead() { ++diskReads_; }

private:
    std::map<std::string, TDocxPackage> files_;
    int diskReads_ = 0;
};
