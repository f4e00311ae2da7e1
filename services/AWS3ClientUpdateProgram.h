#pragma once
// The object-store client of the program updates, one for the whole run.

#include <memory>

#include "AWS3Client.h"

class TAWS3ClientUpdateProgram : public TAWS3Client {};

extern std::unique_ptr<TAWS3ClientUpdateProgram> UpdateProgramClient;

// Creates the client unless it exists; frees it.
void CreateUpdateProgramClient();
void FreeUpdateProgramClient();
