/*
 * Does paktool's file work and text conversion, with separate Windows and POSIX branches where the
 * systems differ. Failures with files are thrown as std::runtime_error or a type derived from it,
 * while a conversion that cannot be exact returns nothing and leaves the choice to its caller. To
 * replace a file whole, the bytes go into a new neighbour through WriteBeside, and Replace then
 * moves that over the target. On POSIX both WriteFile and WriteBeside hand an open descriptor to
 * WriteAll, which takes over closing it. Utf8To932 and the two functions that name an unsupported
 * character rest on Utf8ToCodePage.
 */
#include "Common.h"

#include "core/Sha256.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#include <wincrypt.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef _WIN32
namespace {

// What a path that is not a plain file is, for the message that refuses it.
std::string KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISDIR(mode))
        return "a folder";
    return "not a plain file";
}

} // namespace
#endif

// A file of exactly maxBytes is accepted. The messages round the limit down to whole MiB: a limit
// of 1572864 bytes is shown as 1 MiB.
std::string ReadFile(const fs::path& path, uint64_t maxBytes)
{
#ifdef _WIN32
    std::error_code error;
    // A missing path passes this test and is reported by the failed open below.
    if (fs::exists(path, error) && !fs::is_regular_file(path, error))
        throw std::runtime_error("cannot read " + path.string() + ": not a plain file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    const uint64_t size = fs::file_size(path, error);
    if (!error && size > maxBytes)
        throw std::runtime_error(path.string() + " is larger than " +
                                 std::to_string(maxBytes >> 20) + " MiB");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file sets failbit on bytes, not on in, so testing in for bad() lets it through as
    // an empty string.
    if (in.bad())
        throw std::runtime_error("cannot read " + path.string());
    return bytes.str();
#else
    // Opened without waiting: a FIFO or a device is named, never waited on.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(errno));
    // Closes the descriptor on every way out, the throws below included.
    struct Close {
        int fd;
        ~Close() { close(fd); }
    } closing{fd};
    struct stat info {};
    // Asks the open descriptor, not the path, so the file that is checked is the file that is read
    // even if the name is given to another one meanwhile.
    if (fstat(fd, &info) != 0)
        throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw std::runtime_error("cannot read " + path.string() + ": " + KindOf(info.st_mode) +
                                 ", not a file");
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
        throw std::runtime_error(path.string() + " is larger than " +
                                 std::to_string(maxBytes >> 20) + " MiB");
    // O_NONBLOCK was needed only for the open; the reads below are to block as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string bytes;
    // Only a reservation. The loop reads to the end of the file, whatever size fstat gave.
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(errno));
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
        // The size test above saw one moment only. A file that grows during the loop is stopped
        // here, at most one buffer past the limit.
        if (bytes.size() > maxBytes)
            throw std::runtime_error(path.string() + " grew past " +
                                     std::to_string(maxBytes >> 20) + " MiB while read");
    }
    return bytes;
#endif
}

// Writes in place: the old content is gone once the file is open, so a failure partway leaves a
// shortened file. WriteBeside followed by Replace keeps the old content until the new is complete.
void WriteFile(const fs::path& path, const std::string& bytes)
{
#ifdef _WIN32
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested once, after close: a failed open or write leaves its mark on the stream, and close
    // adds a failure to flush the last bytes.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
#else
    // Never through a link: what paktool writes it writes at that name itself.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    // With O_NOFOLLOW, open reports a link as the last part of the path with ELOOP, which gets its
    // own message.
    if (fd < 0)
        throw std::runtime_error("cannot write " + path.string() +
                                 (errno == ELOOP ? ": it is a link, which paktool never writes "
                                                   "through"
                                                 : ": " + std::string(std::strerror(errno))));
    WriteAll(fd, bytes, path);
#endif
}

#ifndef _WIN32
// Takes the running total, not the size of the last write. Bytes before waited are on their way
// out of the cache, those from waited to started are being written back, and those from started on
// have not been sent yet. With totals of 32 and then 64 MiB, the first call starts 0 to 32; the
// second starts 32 to 64, then waits for 0 to 32 and drops it.
void WriteThrough::Wrote(int64_t written)
{
    constexpr int64_t kWindow = 32 << 20;
    if (written - started < kWindow)
        return;
    sync_file_range(fd, started, written - started, SYNC_FILE_RANGE_WRITE);
    // False on the first full window, when there is no earlier one to wait for.
    if (started > waited) {
        sync_file_range(fd, waited, started - waited,
                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                            SYNC_FILE_RANGE_WAIT_AFTER);
        // The wait has to come first: POSIX_FADV_DONTNEED does not drop pages that are still
        // dirty.
        posix_fadvise(fd, waited, started - waited, POSIX_FADV_DONTNEED);
        // The same offsets are dropped from the source, which fits a copy whose bytes lie at equal
        // positions in both files.
        if (source >= 0)
            posix_fadvise(source, waited, started - waited, POSIX_FADV_DONTNEED);
    }
    waited = started;
    started = written;
}

// Takes ownership of fd: it is closed on success and on a throw alike, so the caller must not use
// or close it afterwards.
void WriteAll(int fd, const std::string& bytes, const fs::path& shown)
{
    struct Close {
        int fd;
        bool closed = false;
        ~Close()
        {
            if (!closed)
                close(fd);
        }
    } closing{fd};
    // write may take fewer bytes than offered, so at moves on by what was taken. Empty bytes skip
    // the loop and the file is just closed.
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as a failure too, or the loop could turn forever without progress.
        if (n <= 0)
            throw std::runtime_error("cannot write " + shown.string() + ": " +
                                     std::strerror(errno));
        at += static_cast<size_t>(n);
    }
    // Set before the close, so that the throw below does not make the destructor close the same
    // number again; it might by then belong to another file. The result of close matters because
    // some file systems report a failed write only there.
    closing.closed = true;
    if (close(fd) != 0)
        throw std::runtime_error("cannot write " + shown.string() + ": " + std::strerror(errno));
}
#endif

std::string RandomHex(size_t count)
{
    std::string bytes(count, '\0');
#ifdef _WIN32
    HCRYPTPROV provider = 0;
    const bool read =
        CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
        CryptGenRandom(provider, static_cast<DWORD>(count), reinterpret_cast<BYTE*>(&bytes[0]));
    if (provider)
        CryptReleaseContext(provider, 0);
#else
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    const bool read = fd >= 0 && ::read(fd, &bytes[0], count) == static_cast<ssize_t>(count);
    if (fd >= 0)
        close(fd);
#endif
    // A short read counts as a failure, so the result never holds leftover zero bytes in place of
    // random ones.
    if (!read)
        throw std::runtime_error("the system's random source cannot be read");
    return core::Hex(bytes.data(), bytes.size());
}

fs::path MakePrivateFolder(const std::string& prefix)
{
    const fs::path temporary = fs::temp_directory_path();
#ifdef _WIN32
    // A fresh random name, made exclusively: CreateDirectory fails on one that exists.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path folder = temporary / (prefix + "-" + RandomHex(8));
        if (CreateDirectoryA(folder.string().c_str(), nullptr))
            return folder;
        // Only a name already taken is worth another attempt; other errors would come back each
        // time.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    throw std::runtime_error("cannot make a folder of paktool's own in " + temporary.string());
#else
    // mkdtemp: a fresh name, made with mode 0700, never one that exists.
    std::string pattern = (temporary / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(&pattern[0]))
        throw std::runtime_error("cannot make a folder of paktool's own in " + temporary.string() +
                                 ": " + std::strerror(errno));
    return pattern;
#endif
}

// The new file lies in target's own folder so that the later rename stays on one file system. For
// install.pak the name starts with .install.pak.paktool- and ends in a random part.
fs::path WriteBeside(const fs::path& target, const std::string& bytes)
{
    const std::string stem = "." + target.filename().string() + ".paktool-";
#ifdef _WIN32
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path beside = target.parent_path() / (stem + RandomHex(8));
        // CREATE_NEW: made here and now, never a file that was there.
        const HANDLE file = CreateFileA(beside.string().c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            break;
        }
        DWORD written = 0;
        const bool whole =
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
        CloseHandle(file);
        if (!whole) {
            DeleteFileA(beside.string().c_str());
            break;
        }
        return beside;
    }
    throw std::runtime_error("cannot write beside " + target.string());
#else
    std::string pattern = (target.parent_path() / (stem + "XXXXXX")).string();
    const int fd = mkstemp(&pattern[0]);
    if (fd < 0)
        throw std::runtime_error("cannot write beside " + target.string() + ": " +
                                 std::strerror(errno));
    const fs::path beside = pattern;
    try {
        // The file keeps its mode (mkstemp's is 0600).
        struct stat info {};
        // Must come before WriteAll, which closes fd. Without an existing target stat fails and
        // the file stays at 0600.
        if (stat(target.c_str(), &info) == 0)
            fchmod(fd, info.st_mode & 07777);
        WriteAll(fd, bytes, beside);
    } catch (...) {
        // The error code form does not throw, so a failed removal cannot take the place of the
        // error being passed on.
        std::error_code error;
        fs::remove(beside, error);
        throw;
    }
    return beside;
#endif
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
    // The extra byte keeps &out[0] valid for empty text. Should the room still be too small, iconv
    // fails and the result is nothing, not a cut text.
    std::string out(text.size() * growth + 1, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outAt = &out[0];
    size_t outLeft = out.size();
    // A positive result counts characters converted by approximation.
    const size_t result = iconv(convert, &in, &inLeft, &outAt, &outLeft);
    iconv_close(convert);
    // A failure is (size_t)-1, so this one test covers errors and approximations alike.
    if (result != 0 || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace
#endif

// Bytes that do not convert are shown as they are, so a message never fails over its text.
std::string Display(const std::string& text)
{
#ifdef _WIN32
    return text;
#else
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

// from and to should lie on one volume, as WriteBeside arranges: neither call copies across
// volumes. On failure from is left for the caller to remove.
void Replace(const fs::path& from, const fs::path& to)
{
#ifdef _WIN32
    if (!MoveFileExA(from.string().c_str(), to.string().c_str(), MOVEFILE_REPLACE_EXISTING))
        throw std::runtime_error("cannot write " + to.string());
#else
    fs::rename(from, to);
#endif
}

// The first two bytes are the mark and do not reach the output; a mark alone gives an empty
// string, and an odd length is refused.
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
        // A low surrogate is valid only after a high one, and the pair branch below consumes
        // those, so one met here stands alone.
        if (code >= 0xDC00 && code <= 0xDFFF)
            return std::nullopt;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (at + 2 >= text.size())
                return std::nullopt;
            const uint32_t low = unit(at + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        }
        core::AppendUtf8(out, code);
    }
    return out;
}

std::optional<std::string> Utf8ToCodePage(const std::string& text, unsigned codePage)
{
    // MultiByteToWideChar fails on a length of 0, which would make empty text look unconvertible.
    if (text.empty())
        return std::string();
    // One table in every build: the C library's and the system's converters differ from
    // Windows' own in places, and would write other bytes than the menu reads.
    if (codePage == 932)
        return core::Utf8ToCp932(text);
#ifdef _WIN32
    // The first call only measures and the second fills. MB_ERR_INVALID_CHARS makes malformed
    // UTF-8 an error instead of replacing it.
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

// Converts one character at a time, so the first refusal names the culprit. Malformed UTF-8 also
// gives a non-empty answer, so an empty one means that each character converted.
std::string FirstCharacterNotIn(const std::string& text, unsigned codePage)
{
    uint32_t codePoint = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8Length(text, at, &codePoint);
        if (!length)
            return "a byte that is not UTF-8";
        const std::string character = text.substr(at, length);
        if (!Utf8ToCodePage(character, codePage)) {
            char number[16];
            // At least four digits, as Unicode numbers are written: 0xE9 becomes U+00E9. The
            // longest, U+10FFFF, fits the buffer.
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

// Where /proc cannot be read, the current folder stands in.
fs::path OwnFolder()
{
#ifdef _WIN32
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
#else
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : self.parent_path();
#endif
}
