#pragma once
// The object-store client of the program updates, one for the whole run, and
// the update check that runs on a worker thread shortly after start.
//
// The check looks in the update bucket for an object named like the running
// executable. When it is more than 180 seconds newer than the executable and
// no larger than MaxUpdateBytes, it reads the release's signature object (the
// same key + ".sig"): the release's version and an Ed25519 signature over that
// version and the SHA-256 of the program (ReleaseSignedText). A version that is
// not newer than the running program's own is refused before the program is
// fetched, so an older release signed in its day cannot be put back. Otherwise
// the program is streamed into "new" + name + ".pelorin.tmp" beside the executable and
// installed only when the signature verifies against the public key of the
// settings: the new file is made executable, dated with the store's time, the
// current file is kept as "old" + name, and the new one is renamed over it in
// one step. A refused or failed update changes nothing on disk but removing its
// own download. scripts/sign-release.sh makes the signature object.
//
// The version compared is the running program's, so the file to be replaced must
// still be the one the program started from: when a package upgrade (or anyone)
// has put another file at the path since, nothing is installed, neither before the
// download nor at the moment of replacing, and the check says so (ReplacedOutside):
// the program on disk is newer than the one running, which should be restarted.

#include <QDateTime>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "AWS3Client.h"
#include "ReleaseSignature.h"

#include "FileIdentity.h"

// What a check found.
enum class TUpdateOutcome {
    NotUpdated,      // nothing newer, refused or failed: the file is as it was
    Installed,       // a new, verified program has replaced the file
    ReplacedOutside, // the file is no longer the one the program started from: nothing installed
};

class TAWS3ClientUpdateProgram : public TAWS3Client {
public:
    explicit TAWS3ClientUpdateProgram(const TAWS3Settings& settings);

    // The program's file name as installed: that of the executable the last check looked at
    // (the running one's before any check). Never read back from the running process, which
    // after an update names the replaced file.
    std::string GetProgramName() const;
    std::string ProgramName() const { return GetProgramName(); }

    // The check itself, for the executable at this path (the running one in the program),
    // which was the file `started` when the program started (StartedExeIdentity).
    TUpdateOutcome CheckUpdate(const std::string& executablePath, const TFileIdentity& started);
    // The check for a file that is the started one as it is now; true when installed.
    bool IsCheckUpdated(const std::string& executablePath);

    // Largest signature object read.
    static constexpr std::int64_t MaxSignatureBytes = 1024;

private:
    TUpdateOutcome Install(const std::string& executablePath, const TCloudObject& remote,
                           const TFileIdentity& expected);

    mutable std::mutex FNameLock; // the check writes the name on its worker thread
    std::string FProgramName;
    // The file the last install put in place: the one a later check of this run expects there.
    std::string FInstalledPath;
    TFileIdentity FInstalled;
};

extern std::unique_ptr<TAWS3ClientUpdateProgram> UpdateProgramClient;

// When the last check began (invalid before the first) and what it found.
extern QDateTime LastUpdateCheck;
extern std::atomic<bool> ProgramUpdated; // Installed
extern std::atomic<TUpdateOutcome> UpdateOutcome;

// Starts the check of the executable at this path, started as the file `started`, on a
// worker thread unless one began less than 11 minutes ago or is still running;
// done(UpdateOutcome) then runs on the user-interface thread, unless context has gone.
// False when no check was started.
bool IsCheckUpdatedThread(const std::string& executablePath, const TFileIdentity& started, QObject* context,
                          std::function<void(TUpdateOutcome)> done);

// Verifies a detached Ed25519 signature (64 bytes) of data with a public key given as
// 64 hex digits. False for a malformed key or signature.
bool VerifyUpdateSignature(const std::string& data, const std::string& signature, const std::string& publicKeyHex);

// Creates the client from the settings unless it exists; frees it after stopping a
// running check.
void CreateUpdateProgramClient();
void FreeUpdateProgramClient();
