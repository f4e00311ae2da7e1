#include "AWS3ClientUpdateProgram.h"

std::unique_ptr<TAWS3ClientUpdateProgram> UpdateProgramClient;

TAWS3ClientUpdateProgram::TAWS3ClientUpdateProgram(const TAWS3Settings& settings)
    : TAWS3Client(settings, settings.UpdateBucket)
{
}

void CreateUpdateProgramClient()
{
    if (!UpdateProgramClient) UpdateProgramClient = std::make_unique<TAWS3ClientUpdateProgram>(LoadAWS3Settings());
}

void FreeUpdateProgramClient() { UpdateProgramClient.reset(); }
