#pragma once

// A publisher's source folder as paktool disc packs it.

#include "pak/Disc.h"

#include <filesystem>
#include <string>
#include <vector>

// The entries of install.pak that paktool disc makes from a source folder: install.ini in
// code page 932 (settings, when given, in place of the file's text), the pictures (from
// pictures, when given), the sounds and the languages. Throws what disc would refuse; with
// problems given, notes it there and leaves that entry out (the studio draws the rest).
std::vector<pak::WriterEntry> SourceEntries(const std::filesystem::path& source,
                                            const std::filesystem::path& pictures, bool store,
                                            const std::string* settings = nullptr,
                                            std::vector<std::string>* problems = nullptr);

// install.ini's text in code page 932, the menu's encoding, from UTF-8 (with or without its
// mark), UTF-16 with its mark, or code page 932 as it is. Throws naming shown and the line
// when code page 932 cannot hold a character.
std::string SettingsIn932(std::string text, const std::string& shown);
