#pragma once

// What the paktool commands share: file helpers, the menu's button table, errors.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A command used wrongly: paktool points to --help.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& bytes);
// Settings and entry names are code page 932 bytes; a terminal outside Windows wants UTF-8.
std::string Display(const std::string& text);
// Replaces an existing file in one step.
void Replace(const fs::path& from, const fs::path& to);

using Arguments = std::vector<std::string>;
int Pack(const Arguments& args);
int List(const Arguments& args);
int Extract(const Arguments& args);
int Check(const Arguments& args);
int Preview(const Arguments& args);
