/*
 * Computes SHA-256 over data fed in pieces and writes bytes as hex. Update gathers input into
 * 64-byte blocks and passes them to Blocks, which runs either the processor's SHA instructions or
 * the plain code. Both paths read and write the same eight state words, so either can carry on
 * from the other. Finish sends its padding through Update as well, then writes the state out and
 * resets the object. One flag, shared by all objects, and a processor test made once decide the
 * path.
 */
#include "Sha256.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define OC_SHA_INSTRUCTIONS 1
#endif

namespace core {

namespace {

// Indexed by round: the plain code takes one entry a round, the instruction path loads four from 4
// * g, so the order must stay.
const uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must be 1 .. 31: with 0 the left shift would be by 32, which C++ leaves undefined. The callers
// pass constants from 2 to 25.
inline uint32_t Rotate(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// Read again on each Blocks call, so a change takes effect from the next run of blocks, even in
// the middle of a message.
bool allowInstructions = true;

#ifdef OC_SHA_INSTRUCTIONS
// Four rounds at a time by the SHA instructions; the state kept as ABEF and CDGH, as they take
// it. The message schedule runs in four registers, each group's words made three groups ahead.
__attribute__((target("sha,sse4.1"))) void BlocksByInstructions(uint32_t state[8],
                                                                const uint8_t* data, size_t count)
{
    // Reverses the bytes within each 32-bit word, as the message is big-endian and x86 is not:
    // bytes 01 02 03 04 become 0x01020304.
    const __m128i order = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
    // The names give the words from the highest lane down: state[0] loads into the lowest lane,
    // hence dcba.
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; count; --count, data += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i m[4];
        // Unrolled whole: the four message registers then stay in registers, and the tests of
        // g vanish.
#pragma GCC unroll 16
        for (int g = 0; g < 16; ++g) {
            __m128i& current = m[g & 3];
            if (g < 4)
                current = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), order);
            __m128i words = _mm_add_epi32(
                current, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[4 * g])));
            // Two rounds, on the low two words. The result is the new ABEF, and the old one
            // becomes CDGH, so the two variables trade roles here and trade back at the second
            // call below.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
            if (g >= 3 && g <= 14) {
                // Finishes group g + 1 in the register of group g - 3, which the msg1 step
                // prepared two passes earlier. The alignr supplies the words seven back: the last
                // three of group g - 1 and the first of group g.
                __m128i& next = m[(g + 1) & 3];
                next = _mm_add_epi32(next, _mm_alignr_epi8(current, m[(g + 3) & 3], 4));
                next = _mm_sha256msg2_epu32(next, current);
            }
            // Brings the upper two words down, where the next two rounds look for them.
            words = _mm_shuffle_epi32(words, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, words);
            // Must come after the alignr above, which still needs group g - 1 unchanged; this
            // overwrites it as the start of group g + 3. It ends at g = 12 because group 15 is the
            // last.
            if (g >= 1 && g <= 12)
                m[(g + 3) & 3] = _mm_sha256msg1_epu32(m[(g + 3) & 3], current);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Undoes the regrouping done on entry, so that state is back in the a .. h order the plain
    // code uses.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    dcba = _mm_blend_epi16(feba, dchg, 0xF0);
    hgfe = _mm_alignr_epi8(dchg, feba, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), dcba);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), hgfe);
}
#endif

// The plain code, one block.
void PlainBlock(uint32_t state[8], const uint8_t* p);

} // namespace

bool Sha256::ProcessorHasInstructions()
{
#ifdef OC_SHA_INSTRUCTIONS
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d))
            return false;
        // SSSE3 is needed for the byte shuffle and alignr, SSE4.1 for the blend; the SHA bit of
        // leaf 7 does not stand for either. A processor without one of the leaves counts as having
        // no instructions.
        const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
        if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
            return false;
        return ssse3 && sse41 && (b & (1u << 29)) != 0;
    }();
    return has;
#else
    return false;
#endif
}

void Sha256::AllowInstructions(bool allowed)
{
    allowInstructions = allowed;
}

bool Sha256::UsesInstructions()
{
    return allowInstructions && ProcessorHasInstructions();
}

// Advances state over count whole blocks of 64 bytes; a count of 0 leaves it as it was.
void Sha256::Blocks(const uint8_t* data, size_t count)
{
#ifdef OC_SHA_INSTRUCTIONS
    if (UsesInstructions())
        return BlocksByInstructions(state, data, count);
#endif
    for (; count; --count, data += 64)
        PlainBlock(state, data);
}

Sha256::Sha256()
{
    static const uint32_t kStart[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(state, kStart, sizeof(state));
}

namespace {

void PlainBlock(uint32_t state[8], const uint8_t* p)
{
    // The rounds unrolled in groups of eight, the working variables renamed instead of moved,
    // and the message schedule kept in sixteen words: a third quicker than the plain loop.
    uint32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = static_cast<uint32_t>(p[4 * i]) << 24 | static_cast<uint32_t>(p[4 * i + 1]) << 16 |
               static_cast<uint32_t>(p[4 * i + 2]) << 8 | p[4 * i + 3];
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5],
             g = state[6], h = state[7];
// Replaces the word of round i - 16 in place; offsets 14, 9 and 1 are rounds i - 2, i - 7 and i -
// 15. For i = 16, w[0] grows by terms from w[14], w[9] and w[1]. It changes w, so it must run once
// a round, in order.
#define OC_SHA_SCHEDULE(i)                                                                         \
    (w[(i)&15] +=                                                                                  \
     (Rotate(w[((i) + 14) & 15], 17) ^ Rotate(w[((i) + 14) & 15], 19) ^                            \
      (w[((i) + 14) & 15] >> 10)) +                                                                \
     w[((i) + 9) & 15] +                                                                           \
     (Rotate(w[((i) + 1) & 15], 7) ^ Rotate(w[((i) + 1) & 15], 18) ^ (w[((i) + 1) & 15] >> 3)))
// Expands word just once, as the schedule macro passed in has a side effect. The new a lands in h
// and the new e in d, so the next call shifts its arguments by one; after eight calls each name is
// back in its place.
#define OC_SHA_ROUND(a, b, c, d, e, f, g, h, i, word)                                              \
    do {                                                                                           \
        const uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) +                   \
                            (g ^ (e & (f ^ g))) + kRound[i] + (word);                              \
        d += t1;                                                                                   \
        h = t1 + (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) | (c & (a | b)));       \
    } while (0)
    for (int i = 0; i < 16; i += 8) {
        OC_SHA_ROUND(a, b, c, d, e, f, g, h, i + 0, w[i + 0]);
        OC_SHA_ROUND(h, a, b, c, d, e, f, g, i + 1, w[i + 1]);
        OC_SHA_ROUND(g, h, a, b, c, d, e, f, i + 2, w[i + 2]);
        OC_SHA_ROUND(f, g, h, a, b, c, d, e, i + 3, w[i + 3]);
        OC_SHA_ROUND(e, f, g, h, a, b, c, d, i + 4, w[i + 4]);
        OC_SHA_ROUND(d, e, f, g, h, a, b, c, i + 5, w[i + 5]);
        OC_SHA_ROUND(c, d, e, f, g, h, a, b, i + 6, w[i + 6]);
        OC_SHA_ROUND(b, c, d, e, f, g, h, a, i + 7, w[i + 7]);
    }
    for (int i = 16; i < 64; i += 8) {
        OC_SHA_ROUND(a, b, c, d, e, f, g, h, i + 0, OC_SHA_SCHEDULE(i + 0));
        OC_SHA_ROUND(h, a, b, c, d, e, f, g, i + 1, OC_SHA_SCHEDULE(i + 1));
        OC_SHA_ROUND(g, h, a, b, c, d, e, f, i + 2, OC_SHA_SCHEDULE(i + 2));
        OC_SHA_ROUND(f, g, h, a, b, c, d, e, i + 3, OC_SHA_SCHEDULE(i + 3));
        OC_SHA_ROUND(e, f, g, h, a, b, c, d, i + 4, OC_SHA_SCHEDULE(i + 4));
        OC_SHA_ROUND(d, e, f, g, h, a, b, c, i + 5, OC_SHA_SCHEDULE(i + 5));
        OC_SHA_ROUND(c, d, e, f, g, h, a, b, i + 6, OC_SHA_SCHEDULE(i + 6));
        OC_SHA_ROUND(b, c, d, e, f, g, h, a, i + 7, OC_SHA_SCHEDULE(i + 7));
    }
#undef OC_SHA_ROUND
#undef OC_SHA_SCHEDULE
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

} // namespace

void Sha256::Update(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    length += size;
    if (buffered) {
        // Tops up a partial block first. With 40 bytes buffered and 100 coming, 24 complete the
        // block, 64 are hashed directly and 12 stay buffered.
        const size_t take = size < 64 - buffered ? size : 64 - buffered;
        std::memcpy(buffer + buffered, p, take);
        buffered += take;
        p += take;
        size -= take;
        if (buffered < 64)
            return;
        Blocks(buffer, 1);
        buffered = 0;
    }
    // The buffer is empty here, so whole blocks are hashed straight from the caller's memory.
    // Afterwards buffered is again 0 .. 63, which the subtractions from 64 rely on.
    Blocks(p, size / 64);
    p += size / 64 * 64;
    size %= 64;
    std::memcpy(buffer, p, size);
    buffered = size;
}

void Sha256::Finish(uint8_t digest[32])
{
    // Taken before padding, because Update adds the padding to length too.
    const uint64_t bits = length * 8;
    static const uint8_t kPad[64] = {0x80};
    // Pads to 56 bytes in a block, leaving 8 for the bit count: 55 buffered take 1 byte, 56 take
    // 64 and spill into another block. At least the 0x80 byte is always added, and kPad's 64 bytes
    // cover the longest case.
    Update(kPad, buffered < 56 ? 56 - buffered : 120 - buffered);
    uint8_t tail[8];
    for (int i = 0; i < 8; ++i)
        tail[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    // Fills the block to exactly 64 bytes, so Update hashes it and state is final.
    Update(tail, 8);
    for (int i = 0; i < 8; ++i) {
        digest[4 * i] = static_cast<uint8_t>(state[i] >> 24);
        digest[4 * i + 1] = static_cast<uint8_t>(state[i] >> 16);
        digest[4 * i + 2] = static_cast<uint8_t>(state[i] >> 8);
        digest[4 * i + 3] = static_cast<uint8_t>(state[i]);
    }
    *this = Sha256();
}

// Finish resets the object, so a second call in a row gives the digest of an empty message.
std::string Sha256::HexDigest()
{
    uint8_t digest[32];
    Finish(digest);
    return Hex(digest, sizeof(digest));
}

std::string Hex(const void* data, size_t size)
{
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = static_cast<const uint8_t*>(data)[i];
        // High half first: 0x4f gives "4f".
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

std::string Sha256Hex(const void* data, size_t size)
{
    Sha256 hash;
    hash.Update(data, size);
    return hash.HexDigest();
}

} // namespace core
