#pragma once
// The object-store client of one bucket. The operations (listing, get, upload,
// delete) come with the online backup and the self-update; until then the
// client holds no connection and is only created and freed with the program.

class TAWS3Client {
public:
    TAWS3Client() = default;
    virtual ~TAWS3Client() = default;
    TAWS3Client(const TAWS3Client&) = delete;
    TAWS3Client& operator=(const TAWS3Client&) = delete;
};
