/*
 * Settles which language the menu speaks and builds the window title in it. ChooseTextsForThisDisc
 * reads the settings file once, takes the language value from it and passes that with the system's
 * language tag to ChooseTexts. ChooseTexts tries one pack after another and returns the set it
 * ends up with, which WindowTitleFor later takes as input.
 */
#include "Language.h"
#include "core/Settings.h"

#include "core/TextFormat.h"

#include "OCProductInfo.h"
#include "archive/OCIniFile.h"
#include "base/OCSystemInfo.h"
#include "base/Unicode.h"
#include "ui/Prompts.h"

#include <vector>

OCTexts ChooseTexts(const std::string& playerTag, const std::string& defaultTag)
{
    const std::vector<std::string> candidates = lang::Candidates(playerTag);
    // The last candidate decides, so ja-JP counts as Japanese when its list ends in "ja"; back()
    // must not be called on an empty list.
    const bool japanese = !candidates.empty() && candidates.back() == "ja";
    OCTexts chosen(japanese);
    std::vector<std::string> tags = candidates;
    const std::string fallback = lang::CanonicalTag(defaultTag);
    if (!fallback.empty())
        tags.push_back(fallback);
    // The 9x family shows ANSI text only: a pack that its code page cannot hold is not used.
    const bool ansiOnly = RunningPlatform() != Platform::NT;
    // A pack that is absent or that Take refuses leads on to the next tag, but a damaged one ends
    // the search.
    for (const std::string& tag : tags) {
        try {
            OCFile file;
            file.sizeLimit = lang::kMaxPackBytes;
            if (!file.OpenQuietly(lang::PackEntryName(tag).c_str()))
                continue;
            const DWORD size = file.GetSize();
            if (size > lang::kMaxPackBytes)
                throw lang::Damaged("the pack is larger than 64 KiB");
            std::string bytes(size, '\0');
            // Read may deliver fewer bytes than asked; shrinking to its count keeps the zero
            // filling away from ParsePack.
            bytes.resize(file.Read(&bytes[0], size));
            if (chosen.Take(tag, lang::ParsePack(bytes.data(), bytes.size()), ansiOnly))
                return chosen;
        } catch (const lang::Damaged&) {
            // When ParsePack throws, Take has not been entered, so chosen can still word the box.
            ShowError(nullptr, OCErrorException(texts::Text::DamagedData, nullptr), chosen);
            return chosen;
        } catch (const OCErrorException& error) {
            // The archive that holds the pack is damaged.
            ShowError(nullptr, error, chosen);
            return chosen;
        }
    }
    return chosen;
}

OCTexts ChooseTextsForThisDisc(OCString* settingsText, bool* settingsRead)
{
    OCString language, content;
    bool read = false;
    OCFile file;
    try {
        // read turns true only after ReadAll returns: a file that opens but fails while being read
        // reports false.
        if (file.OpenQuietly(kSettingsFile)) {
            ReadAll(content, file);
            read = true;
            OCIniFile ini;
            ini.FindValue(settings::SectionName(settings::Section::Install),
                          settings::Key(settings::Id::Language), language, content);
        }
    } catch (const OCErrorException&) {
        // A damaged settings file is reported where the settings are read.
    }
    if (settingsText)
        settingsText->Assign(content);
    if (settingsRead)
        *settingsRead = read;
    OCSystemInfo info;
    return ChooseTexts(info.GetLanguageTag(), language.GetText());
}

std::wstring WindowTitleFor(const OCTexts& texts, const char* title932, const char* version)
{
    // The settings' title is decoded as 932 whatever the system's code page, and a null one counts
    // as empty.
    const std::wstring title =
        texts.title.empty() ? WideFrom(title932 ? title932 : "", 932) : texts.title;
    return texts::WindowTitle(title, WideFromAnsi(version), texts.Get(texts::Text::TitleFormat),
                              texts.Get(texts::Text::VersionFormat));
}
