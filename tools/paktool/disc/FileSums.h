#pragma once

// The sums paktool takes of a disc's files: while it writes them, so that each file is read
// once, and again only where a disc is read back.

#include "Common.h"

#include <functional>
#include <memory>

// SHA-256 as paktool computes it: libcrypto natively (the processor's SHA instructions where
// it has them), the core's own in the Windows build, which ships no OpenSSL.
class FileHash {
public:
    FileHash();
    ~FileHash();
    FileHash(const FileHash&) = delete;
    FileHash& operator=(const FileHash&) = delete;
    void Update(const void* data, size_t size);
    // 64 lower-case hex digits; the object starts anew afterwards.
    std::string HexDigest();

private:
    struct State;
    std::unique_ptr<State> state;
};

// The digest of bytes in memory.
std::string SumOfBytes(const std::string& bytes);

// Copies plain files (through a link: its content) to new files, hashing the bytes as they pass
// on a thread of its own while the next pieces are read and written: the sum costs no time
// where the disk is the slower. Pieces of 1 MiB, at most eight in flight, whatever the files'
// sizes. A FIFO or a device is refused; a target must not exist.
class SummingCopier {
public:
    SummingCopier();
    ~SummingCopier();
    SummingCopier(const SummingCopier&) = delete;
    SummingCopier& operator=(const SummingCopier&) = delete;
    // Copies from to to; *sum is the digest of what was written once Finish has returned. sum
    // must stay where it is until then.
    void Copy(const fs::path& from, const fs::path& to, std::string* sum);
    // Waits for every sum.
    void Finish();

private:
    struct Work;
    std::unique_ptr<Work> work;
};

// The sum of a file read in pieces of 1 MiB; false when it cannot be read whole. read, when
// given, is told each piece's size.
bool SumOfFile(const fs::path& path, std::string& digest, uint64_t& bytes,
               const std::function<void(uint64_t)>& read = {});
