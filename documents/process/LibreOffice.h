#pragma once
// LibreOffice's conversions ("pdf", "docx", "xls") in a child process: an
// argument list (never a shell), a profile folder of this object's own (so a
// LibreOffice the user has open is not disturbed, and later conversions of
// the same object start faster), a time limit, and many files converted by one
// process, since starting LibreOffice costs far more than converting a page.
// Each conversion runs without the network where the system allows (a network
// namespace of its own, ChildRunner.h), and keeps LibreOffice's temporary
// files in the profile's folder, which goes with this object.
//
// The conversion runs as a direct child of the program, so it ends with the
// program (ChildRunner.h): "soffice" on the PATH is a script that starts
// "oosplash", which starts the real program, "soffice.bin", as a child of its
// own; a killed program would kill only the first and leave "soffice.bin"
// converting for nobody. So "soffice.bin" beside the script is run directly
// where it is installed so, and its request to be started again after it has
// made a new profile (exit code 81) is followed here, as "oosplash" would.
//
//     TLibreOffice office(&runner);               // the runner waits (ChildRunner.h)
//     const auto r = office.Convert({a, b}, dir, "pdf");
//     if (!r.Ok()) ... r.Failure ...

#include <memory>
#include <string>
#include <vector>

#include "ChildRunner.h"

class TPrivateFolder;

class TLibreOffice {
public:
    struct TResult {
        // The written file of each input, in order; empty for one that was not written.
        std::vector<std::string> Files;
        // Why not every file was written (Turkish); empty when all were.
        std::string Failure;
        bool Cancelled = false;
        bool Ok() const { return Failure.empty() && !Cancelled; }
    };

    // runner waits for LibreOffice; nullptr: it is waited for on this thread.
    explicit TLibreOffice(TChildRunner* runner = nullptr);
    ~TLibreOffice();
    TLibreOffice(const TLibreOffice&) = delete;
    TLibreOffice& operator=(const TLibreOffice&) = delete;

    // Seconds one conversion may take, and more for each further file of a batch.
    int TimeLimitSeconds = 120;
    int SecondsPerFile = 10;
    // Files given to one process at most: LibreOffice has been seen to stop
    // converting after some hundreds of files in one call, so longer lists are
    // converted in several calls of this many.
    std::size_t FilesPerProcess = 50;

    // The LibreOffice program on the PATH ("soffice" or "libreoffice"), or the empty text.
    static std::string Program();
    // The program a conversion runs: "soffice.bin" beside the real file of program
    // (its links followed) when it is there, else program itself.
    static std::string ConvertingProgram(const std::string& program);

    // Converts the files into outDir as format with one LibreOffice process (or
    // more, FilesPerProcess each). The inputs' names without extension must differ
    // (each output is named after its input).
    TResult Convert(const std::vector<std::string>& files, const std::string& outDir, const std::string& format);
    // Ends a conversion in progress (through the runner); it then reports Cancelled.
    void Cancel();
    TChildRunner& Runner() { return runner_; }

private:
    TResult ConvertBatch(const std::vector<std::string>& files, const std::string& outDir, const std::string& format);

    TChildRunner own_;
    TChildRunner& runner_;
    std::unique_ptr<TPrivateFolder> profile_;
};

// The LibreOffice program found on the PATH ("soffice" or "libreoffice"), or the empty text.
std::string FindLibreOffice();

// Prepares a LibreOffice profile folder (given as -env:UserInstallation) whose
// settings keep a conversion inside its document: no link of it is followed.
// Throws std::runtime_error with a Turkish message when it cannot be written.
void WriteLibreOfficeProfile(const std::string& folder);
// Those settings (registrymodifications.xcu).
std::string LibreOfficeProfileSettings();
