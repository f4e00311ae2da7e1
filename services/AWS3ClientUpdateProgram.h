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
// own download. The check runs once per run, so nothing is remembered between
// checks. scripts/sign-release.sh makes the signature object.

#include <QDateTime>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "AWS3Client.h"
#include "ReleaseSignature.h"

class TAWS3ClientUpdateProgram : public TAWS3Client {
public:
    explicit TAWS3ClientUpdateProgram(const TAWS3Settings& settings);

    // The program's file name as installed: that of the executable the last check looked at
    // (the running one's before any check). Never read back from the running process, which
    // after an update names the replaced file.
    std::string GetProgramName() const;
    std::string ProgramName() const { return GetProgramName(); }

    // The check itself, for the executable at this path (the running one in the program).
    // True when a new, verified program has replaced it.
    bool IsCheckUpdated(const std::string& executablePath);

    // Largest signature object read.
    static constexpr std::int64_t MaxSignatureBytes = 1024;

private:
    bool Install(const std::string& executablePath, const TCloudObject& remote);

    mutable std::mutex FNameLock; // the check writes the name on its worker thread
    std::string FProgramName;
};

extern std::unique_ptr<TAWS3ClientUpdateProgram> UpdateProgramClient;

// When the last check began (invalid before the first) and what it found.
extern QDateTime LastUpdateCheck;
extern std::atomic<bool> ProgramUpdated;

// Starts the check on a worker thread unless one began less than 11 minutes ago or is
// still running; done(ProgramUpdated) then runs on the user-interface thread, unless
// context has gone. False when no check was started.
bool IsCheckUpdatedThread(const std::string& executablePath, QObject* context, std::function<void(bool)> done);

// Verifies a detached Ed25519 signature (64 bytes) of data with a public key given as
// 64 hex digits. False for a malformed key or signature.
bool VerifyUpdateSignature(const std::string& data, const std::string& signature, const std::string& publicKeyHex);

// Creates the client from the settings unless it exists; frees it after stopping a
// running check.
void CreateUpdateProgramClient();
void FreeUpdateProgramClient();
