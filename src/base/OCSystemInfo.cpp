/*
 * Answers three questions about the running Windows: its family, whether it is 64-bit, and the
 * user's language. RunningPlatform keeps the first answer in a static, while the class methods ask
 * again on each call. Functions that older systems lack come from Kernel32Functions, and a null
 * pointer there selects a fallback.
 */
#include "OCSystemInfo.h"

#include "SystemFunctions.h"
#include "core/LanguagePack.h"

#include <windows.h>

Platform OCSystemInfo::GetPlatform()
{
    OSVERSIONINFOA info = {};
    // GetVersionExA tells the structure's variant by this size and fails when it is not set.
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(&info))
        return Platform::Unknown;
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        return Platform::Windows9x;
    case VER_PLATFORM_WIN32_NT:
        return Platform::NT;
    default:
        return Platform::Unknown;
    }
}

Platform RunningPlatform()
{
    static const Platform platform = OCSystemInfo().GetPlatform();
    return platform;
}

bool OCSystemInfo::Is64BitWindows()
{
#ifdef _WIN64
    return true;
#else
    // Absent before XP SP2, and absent means 32-bit Windows.
    const auto isWow64 = Kernel32Functions().isWow64Process;
    BOOL wow64 = FALSE;
    // IsWow64Process sets the flag for a 32-bit process on 64-bit Windows. A failed call counts as
    // 32-bit Windows.
    return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
#endif
}

namespace {

// Language tags by primary language, for systems whose locale data lacks the ISO names.
struct KnownLanguage {
    WORD primary;
    const char* tag;
};
const KnownLanguage kKnownLanguages[] = {
    {LANG_JAPANESE, "ja"},   {LANG_ENGLISH, "en"}, {LANG_GERMAN, "de"},  {LANG_FRENCH, "fr"},
    {LANG_KOREAN, "ko"},     {LANG_CHINESE, "zh"}, {LANG_SPANISH, "es"}, {LANG_ITALIAN, "it"},
    {LANG_PORTUGUESE, "pt"}, {LANG_RUSSIAN, "ru"}, {LANG_DUTCH, "nl"},   {LANG_POLISH, "pl"},
    {LANG_SWEDISH, "sv"},    {LANG_GREEK, "el"},   {LANG_ARABIC, "ar"},  {LANG_HEBREW, "he"},
};

} // namespace

std::string OCSystemInfo::GetLanguageTag()
{
    const auto uiLanguage = Kernel32Functions().getUserDefaultUILanguage;
    const LANGID language = uiLanguage ? uiLanguage() : GetSystemDefaultLangID();
    const LCID locale = MAKELCID(language, SORT_DEFAULT);
    char iso639[16] = {}, iso3166[16] = {};
    // The returned length includes the terminating zero, so 1 means an empty name and 0 a failure.
    if (GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, iso639, sizeof(iso639)) > 1) {
        std::string tag = iso639;
        if (GetLocaleInfoA(locale, LOCALE_SISO3166CTRYNAME, iso3166, sizeof(iso3166)) > 1)
            tag += std::string("-") + iso3166;
        return lang::CanonicalTag(tag);
    }
    for (const KnownLanguage& known : kKnownLanguages) {
        // Sublanguages are ignored here: 0x0C07 (Austrian German) has primary language 0x07 and
        // gives "de", without a region.
        if (known.primary == PRIMARYLANGID(language))
            return known.tag;
    }
    return "";
}
