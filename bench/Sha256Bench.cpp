// The program's SHA-256 over a file, natively: seconds and the digest, for scripts/bench to
// set against sha256sum on the same bytes (the median of several runs each).
#include "core/Sha256.h"

#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    FILE* file = std::fopen(argv[1], "rb");
    if (!file)
        return 1;
    std::vector<char> buffer(1 << 20);
    core::Sha256 hash;
    const auto start = std::chrono::steady_clock::now();
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;)
        hash.Update(buffer.data(), n);
    const std::string digest = hash.HexDigest();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fclose(file);
    std::printf("%s %.6f\n", digest.c_str(), seconds);
    return 0;
}
