/*
 * Moves whole files in and out of memory as byte strings and converts text between UTF-16, UTF-8
 * and Windows code pages, with separate Windows and POSIX branches where the system calls differ.
 * A failed read, write or replace throws, while text that cannot be converted exactly comes back
 * as nullopt, which keeps it apart from an empty result. Utf8ToCodePage is the centre of the
 * encoding half: Utf8To932 and FirstCharacterNotIn both go through it, so the character reported
 * is one the conversion itself refuses.
 */
#include "Common.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#include <unistd.h>
#endif

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Inserting an empty file sets the fail bit on `bytes`, not on `in`, so testing bad() here
    // lets an empty file come back as an empty string.
    if (in.bad())
        throw std::runtime_error("cannot read " + path.string());
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk shows in the stream state tested
    // below; the destructor would swallow it. A failed open is caught by the same test.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

#ifndef _WIN32
namespace {

// The whole text converted, with room for at most `growth` output bytes per input byte;
// nothing when a character has no exact counterpart (or the system lacks the conversion).
std::optional<std::string> Convert(const char* to, const char* from, const std::string& text,
                                   size_t growth)
{
    iconv_t convert = iconv_open(to, from);
    if (convert == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Three input bytes at growth 4 get 13 bytes of room. If the room runs out, iconv reports an
    // error and the result is nothing, not a truncated text.
    std::string out(text.size() * growth + 1, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outAt = &out[0];
    size_t outLeft = out.size();
    // A positive result counts characters converted by approximation.
    const size_t result = iconv(convert, &in, &inLeft, &outAt, &outLeft);
    iconv_close(convert);
    // iconv's error value is -1 as a size_t, so the one comparison with 0 catches both errors and
    // approximations.
    if (result != 0 || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace
#endif

std::string Display(const std::string& text)
{
#ifdef _WIN32
    return text;
#else
    // Bytes that do not convert are shown as they stand instead of being dropped.
    return core::Cp932ToUtf8(text).value_or(text);
#endif
}

std::string DisplayUtf8(const std::string& text)
{
#ifdef _WIN32
    return Utf8ToCodePage(text, GetACP()).value_or(text);
#else
    return text;
#endif
}

void Replace(const fs::path& from, const fs::path& to)
{
#ifdef _WIN32
    if (!MoveFileExA(from.string().c_str(), to.string().c_str(), MOVEFILE_REPLACE_EXISTING))
        throw std::runtime_error("cannot write " + to.string());
#else
    // Replaces an existing target too. Its filesystem_error is a runtime_error, so callers can
    // catch both branches alike.
    fs::rename(from, to);
#endif
}

std::optional<std::string> Utf16ToUtf8(const std::string& text)
{
    if (text.size() < 2 || text.size() % 2 != 0)
        return std::nullopt;
    const bool little = static_cast<unsigned char>(text[0]) == 0xFF;
    std::string out;
    for (size_t at = 2; at < text.size(); at += 2) {
        const auto unit = [&](size_t i) {
            const unsigned a = static_cast<unsigned char>(text[i]),
                           b = static_cast<unsigned char>(text[i + 1]);
            return little ? (b << 8 | a) : (a << 8 | b);
        };
        uint32_t code = unit(at);
        // A valid pair consumes its low half further down, so a low surrogate met here has no high
        // one before it.
        if (code >= 0xDC00 && code <= 0xDFFF)
            return std::nullopt;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (at + 2 >= text.size())
                return std::nullopt;
            const uint32_t low = unit(at + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        }
        core::AppendUtf8(out, code);
    }
    return out;
}

std::optional<std::string> Utf8ToCodePage(const std::string& text, unsigned codePage)
{
    // MultiByteToWideChar fails on a length of zero, which would turn empty text into a refusal.
    if (text.empty())
        return std::string();
    // One table in every build: the C library's and the system's converters differ from
    // Windows' own in places, and would write other bytes than the menu reads.
    if (codePage == 932)
        return core::Utf8ToCp932(text);
#ifdef _WIN32
    // The first call only measures; the second fills a buffer of that size. Malformed UTF-8 makes
    // the measuring call return 0.
    const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0);
    if (wideLength <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        &wide[0], wideLength);
    // No best fit: a character without its own code is refused, never replaced by a look-alike.
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                           nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault)
        return std::nullopt;
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, &out[0], length,
                        nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;
    return out;
#else
    const std::string name = "CP" + std::to_string(codePage);
    return Convert(name.c_str(), "UTF-8", text, 4);
#endif
}

std::optional<std::string> Utf8To932(const std::string& text)
{
    return Utf8ToCodePage(text, 932);
}

std::string FirstCharacterNotIn(const std::string& text, unsigned codePage)
{
    uint32_t codePoint = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8Length(text, at, &codePoint);
        // A zero length must end the loop: adding it to `at` would never advance.
        if (!length)
            return "a byte that is not UTF-8";
        const std::string character = text.substr(at, length);
        if (!Utf8ToCodePage(character, codePage)) {
            char number[16];
            std::snprintf(number, sizeof(number), "U+%04X", static_cast<unsigned>(codePoint));
            return character + " (" + number + ")";
        }
        at += length;
    }
    return "";
}

std::string FirstCharacterNot932(const std::string& text)
{
    return FirstCharacterNotIn(text, 932);
}

fs::path OwnFolder()
{
#ifdef _WIN32
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
#else
    std::error_code error;
    // Only Linux offers this link; where it cannot be read, the current folder stands in.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : self.parent_path();
#endif
}
