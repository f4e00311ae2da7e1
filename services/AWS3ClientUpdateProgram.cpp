#include "AWS3ClientUpdateProgram.h"

std::unique_ptr<TAWS3ClientUpdateProgram> UpdateProgramClient;

void CreateUpdateProgramClient()
{
    if (!UpdateProgramClient) UpdateProgramClient = std::make_unique<TAWS3ClientUpdateProgram>();
}

void FreeUpdateProgramClient() { UpdateProgramClient.reset(); }
