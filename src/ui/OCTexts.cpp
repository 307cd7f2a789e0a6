/*
 * Keeps a table of UTF-16 texts filled from built-in UTF-8 words, which a language pack can
 * overwrite, and turns errors into text from it. A pack replaces entries one at a time, so what it
 * does not bring stays as it was. The tag stored with the pack's words also decides the reading
 * direction; until then it is empty, which reads left to right.
 */
#include "OCTexts.h"

#include "base/Unicode.h"
#include "core/TextFormat.h"

OCTexts::OCTexts(bool japanese) : japanese(japanese)
{
    for (const texts::TextEntry& entry : texts::kTexts) {
        const char* text = japanese ? entry.japanese : entry.english;
        // A null entry is stored as an empty text; the other language is not tried.
        values[static_cast<size_t>(entry.id)] = WideFromUtf8(text ? text : "");
    }
}

std::wstring WideFromAnsi(const char* text)
{
    return WideFrom(text ? text : "", CP_ACP);
}

bool OCTexts::RightToLeft() const
{
    // "ar-EG" gives "ar"; without a hyphen, find returns npos and the whole tag is compared. Case
    // counts.
    const std::string language = tag.substr(0, tag.find('-'));
    for (const char* rtl : {"ar", "he", "fa", "ur", "yi"}) {
        if (language == rtl)
            return true;
    }
    return false;
}

UINT OCTexts::BoxFlags() const
{
    return RightToLeft() ? MB_RTLREADING | MB_RIGHT : 0;
}

std::wstring OCTexts::Format(texts::Text id, std::initializer_list<std::wstring> arguments) const
{
    return texts::FillIn(Get(id), arguments);
}

std::wstring OCTexts::ErrorText(const OCErrorException& error) const
{
    // The program's own words and the picture readers' are code page 932 (or plain ASCII).
    auto from932 = [](const OCString& text) {
        const std::wstring wide = WideFrom(text.GetText(), 932);
        // An empty result counts as a failed conversion, so the bytes are read again in the
        // system's code page.
        return wide.empty() ? WideFromAnsi(text.GetText()) : wide;
    };
    if (!error.named)
        return from932(error.message);
    if (error.text == texts::Text::PictureFormat)
        return Get(texts::Text::PictureFormat) + L" : " + from932(error.argument);
    return Format(error.text, {WideFromAnsi(error.argument.GetText())});
}

bool OCTexts::Take(const std::string& packTag, const lang::Pack& pack, bool ansiOnly)
{
    // Words go into a copy, so a failure halfway leaves this object untouched.
    OCTexts taken(*this);
    for (const auto& [key, value] : pack.values) {
        std::wstring* slot = nullptr;
        const lang::KeyRole role = lang::ClassifyKey(key);
        switch (role.kind) {
        case lang::KeyRole::Kind::Title:
            slot = &taken.title;
            break;
        case lang::KeyRole::Kind::Text:
            // A format that takes other arguments than the program passes is left out.
            if (lang::SameConversions(lang::FormatOriginal(key), value))
                slot = &taken.values[static_cast<size_t>(role.index)];
            break;
        case lang::KeyRole::Kind::ButtonName:
            slot = &taken.buttonNames[static_cast<size_t>(role.index)];
            break;
        case lang::KeyRole::Kind::ExtraButtonName:
            slot = &taken.extraNames[static_cast<size_t>(role.index)];
            break;
        case lang::KeyRole::Kind::PrerequisiteName:
            slot = &taken.prerequisiteNames[static_cast<size_t>(role.index)];
            break;
        case lang::KeyRole::Kind::Unknown:
            break;
        }
        // Compares addresses, not contents: only the entry that Find returns for the key is used,
        // so the loop must bind by reference.
        if (!slot || pack.Find(key) != &value)
            continue; // unknown, or a key stated again
        *slot = WideFromUtf8(value.c_str());
        std::string ansi;
        if (ansiOnly && !NarrowTo(*slot, CP_ACP, ansi))
            return false;
    }
    taken.tag = packTag;
    *this = taken;
    return true;
}
