#pragma once

#include "ui/OCTexts.h"

#include <string>

// The texts for the player: the disc's pack for the player's language (its exact tag, then the
// language alone), else the pack of the disc's default language (install.ini's Language),
// else the built-in set (Japanese for a Japanese player, English for everyone else). A damaged
// pack is reported as damaged data and passed over for the built-in set. Packs are looked for
// in the current folder and its archives.
OCTexts ChooseTexts(const std::string& playerTag, const std::string& defaultTag);

class OCString;

// The texts for this player and this disc, as ChooseTexts chooses them. With settingsText,
// install.ini's text when it opened ("" when it did not), and in settingsRead whether it did:
// the caller takes its other settings from the same read.
OCTexts ChooseTextsForThisDisc(OCString* settingsText = nullptr, bool* settingsRead = nullptr);

// The window title: the pack's title, else the settings' (code page 932), in the texts'
// title format, with the version when the settings name one.
std::wstring WindowTitleFor(const OCTexts& texts, const char* title932, const char* version);
