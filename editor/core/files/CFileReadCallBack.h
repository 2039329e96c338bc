#pragma once

#include "core/files/IFileReadCallBack.h"

#include <cstdio>

namespace kem::io
{
// Reads from a C file stream. The size is measured once, at construction, by
// seeking to the end and back to the start (so reading begins at the start).
class CFileReadCallBack : public IFileReadCallBack
{
public:
    // The caller's stream stays open; null gives an empty source.
    explicit CFileReadCallBack(std::FILE* file);
    // Opens `filename` for reading raw bytes and closes it on destruction;
    // a file that does not open gives an empty source.
    explicit CFileReadCallBack(const char* filename);
    ~CFileReadCallBack() override;

    CFileReadCallBack(const CFileReadCallBack&) = delete;
    CFileReadCallBack& operator=(const CFileReadCallBack&) = delete;

    s32 read(void* buffer, s32 sizeToRead) override;
    s32 getSize() const override { return size; }

private:
    void measureSize();

    std::FILE* file = nullptr;
    s32 size = 0;
    bool close = false;
};
} // namespace kem::io
