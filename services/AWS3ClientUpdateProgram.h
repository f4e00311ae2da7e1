#pragma once
// The object-store client of the program updates, one for the whole run.

#include <memory>

#include "AWS3Client.h"

class TAWS3ClientUpdateProgram : public TAWS3Client {
public:
    explicit TAWS3ClientUpdateProgram(const TAWS3Settings& settings);
};

extern std::unique_ptr<TAWS3ClientUpdateProgram> UpdateProgramClient;

// Creates the client from the settings unless it exists; frees it.
void CreateUpdateProgramClient();
void FreeUpdateProgramClient();
