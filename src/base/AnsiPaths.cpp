/*
 * Turns paths that Windows keeps in UTF-16 into bytes the ANSI calls accept, trying the plain code
 * page conversion first and the short 8.3 name second. ToAnsiPath is the centre: the temporary
 * folder and module path queries feed it the system's wide answer, and FitAnsiPath feeds it a long
 * ANSI path widened again. The wide functions come from Kernel32Functions and are tested for null
 * before use; without them, or on the 9x family, the two queries fall back to the ANSI calls.
 */
#include "AnsiPaths.h"

#include "OCPath.h"
#include "OCSystemInfo.h"
#include "SystemFunctions.h"

#include <string>
#include <vector>

namespace {

bool IsNtFamily()
{
    return RunningPlatform() == Platform::NT;
}

// False when a character has no ANSI form.
bool Convert(const wchar_t* path, OCString& out)
{
    // The first call measures and reports loss; with WC_NO_BEST_FIT_CHARS a character that merely
    // resembles another counts as lost. out is touched only once the path has passed, so a refusal
    // leaves its old text.
    BOOL lossy = FALSE;
    int n =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path, -1, nullptr, 0, nullptr, &lossy);
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    if (n == 0) {
        // NT 4 knows no WC_NO_BEST_FIT_CHARS.
        flags = 0;
        n = WideCharToMultiByte(CP_ACP, 0, path, -1, nullptr, 0, nullptr, &lossy);
    }
    if (n <= 0 || lossy)
        return false;
    out.Empty();
    // A null source reserves room and leaves the text empty. n counts the terminating zero, and
    // the system writes straight into the buffer, so length is set by hand afterwards.
    out.Append(nullptr, n < 260 ? 260 : n);
    WideCharToMultiByte(CP_ACP, flags, path, -1, out.text, n, nullptr, nullptr);
    out.length = lstrlenA(out.text);
    return true;
}

// The short form of a wide path of any length (NT: through the \\?\ prefix past MAX_PATH).
bool ShortWidePath(const wchar_t* path, std::vector<wchar_t>& out)
{
    const auto getShortPathName = Kernel32Functions().getShortPathNameW;
    if (!getShortPathName)
        return false;
    std::wstring request(path);
    bool prefixed = false;
    // A long \\server\share path becomes \\?\UNC\server\share, a long C:\a path becomes \\?\C:\a.
    // A path that already has the prefix is sent as it is.
    if (request.size() >= MAX_PATH && request.compare(0, 4, L"\\\\?\\") != 0) {
        if (request.compare(0, 2, L"\\\\") == 0)
            request = L"\\\\?\\UNC\\" + request.substr(2);
        else
            request = L"\\\\?\\" + request;
        prefixed = true;
    }
    const DWORD needed = getShortPathName(request.c_str(), nullptr, 0);
    if (needed == 0)
        return false;
    // Without a buffer the answer counts the terminating zero, with one it does not, so n above
    // needed means the name no longer fits.
    out.assign(needed + 1, L'\0');
    const DWORD n = getShortPathName(request.c_str(), out.data(), needed + 1);
    if (n == 0 || n > needed)
        return false;
    // The prefix was added for the call alone, so it comes off before the length is judged against
    // MAX_PATH.
    if (prefixed) {
        std::wstring shortened(out.data());
        if (shortened.compare(0, 8, L"\\\\?\\UNC\\") == 0)
            shortened = L"\\\\" + shortened.substr(8);
        else if (shortened.compare(0, 4, L"\\\\?\\") == 0)
            shortened = shortened.substr(4);
        out.assign(shortened.begin(), shortened.end());
        out.push_back(L'\0');
    }
    return true;
}

} // namespace

bool ToAnsiPath(const wchar_t* path, OCString& out, PathFault* fault)
{
    const bool representable = Convert(path, out);
    // MAX_PATH is 260 with the zero, so 259 bytes pass and 260 go on to the short form.
    if (representable && out.length < MAX_PATH) {
        if (fault)
            *fault = PathFault::None;
        return true;
    }
    std::vector<wchar_t> shortPath;
    if (ShortWidePath(path, shortPath) && Convert(shortPath.data(), out) && out.length < MAX_PATH) {
        if (fault)
            *fault = PathFault::None;
        return true;
    }
    // The first conversion decides the fault. out may now hold the text that was too long, so it
    // must not be used after false.
    if (fault)
        *fault = representable ? PathFault::TooLong : PathFault::Unrepresentable;
    return false;
}

bool FitAnsiPath(OCString& path)
{
    if (path.length < MAX_PATH)
        return true;
    if (!IsNtFamily())
        return false;
    const int n = MultiByteToWideChar(CP_ACP, 0, path.GetText(), -1, nullptr, 0);
    if (n <= 0)
        return false;
    std::vector<wchar_t> wide(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, path.GetText(), -1, wide.data(), n);
    // A separate string takes the result, since ToAnsiPath may write to its output and still fail,
    // and path must then stay unchanged.
    OCString fitted;
    if (!ToAnsiPath(wide.data(), fitted))
        return false;
    path.Assign(fitted);
    return true;
}

bool GetAnsiTempFolder(OCString& out, PathFault* fault)
{
    const auto getTempPath = Kernel32Functions().getTempPathW;
    wchar_t wide[MAX_PATH + 1];
    const DWORD n = IsNtFamily() && getTempPath ? getTempPath(MAX_PATH + 1, wide) : 0;
    if (fault)
        *fault = PathFault::None;
    // The buffer has room for MAX_PATH characters and the zero; a larger n is the size wanted, not
    // a length.
    if (n == 0 || n > MAX_PATH) {
        GetPlainTempFolder(out);
        return true;
    }
    if (!ToAnsiPath(wide, out, fault))
        return false;
    RemoveTrailingBackslash(out);
    return true;
}

void GetPlainTempFolder(OCString& out)
{
    out.Empty();
    out.Append(nullptr, 260);
    GetTempPathA(out.GetCapacity(), out.text);
    RemoveTrailingBackslash(out);
}

bool GetAnsiModulePath(OCString& out, HMODULE module, PathFault* fault)
{
    if (fault)
        *fault = PathFault::None;
    if (IsNtFamily()) {
        const auto getModuleFileName = Kernel32Functions().getModuleFileNameW;
        // Paths past MAX_PATH exist on NT; the buffer takes the longest one.
        std::vector<wchar_t> wide(32768);
        const DWORD n = getModuleFileName ? getModuleFileName(module, wide.data(),
                                                              static_cast<DWORD>(wide.size()))
                                          : 0;
        // n equal to the buffer size means the name was cut off.
        if (n != 0 && n < wide.size() && ToAnsiPath(wide.data(), out, fault))
            return true;
    }
    out.Empty();
    out.Append(nullptr, 260);
    GetModuleFileNameA(module, out.text, out.GetCapacity());
    // On NT this point is reached after the wide route failed, so the ANSI answer is handed over
    // with false; on 9x it is the regular answer.
    return !IsNtFamily();
}

DWORD GetModulePath(OCString& out, HMODULE module)
{
    // On the NT family in a form the ANSI calls can use, whatever the folder's characters.
    GetAnsiModulePath(out, module);
    // Counted afresh, because GetModuleFileNameA fills the buffer without setting length.
    return static_cast<DWORD>(lstrlenA(out.GetText()));
}

void GetModuleFolder(OCString& folder, HMODULE module)
{
    OCString modulePath;
    GetModulePath(modulePath, module);
    OCPath path;
    path.Assign(modulePath.text);
    path.GetDirectory(folder);
}
