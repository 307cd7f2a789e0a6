#pragma once

// Paths on the disc as the settings name them: the publisher's buttons' targets, the files a
// condition looks for. Portable.

#include "CodePage.h"

#include <string>
#include <vector>

namespace extra {

// The parts of a path between backslashes (or '/'), stepping over whole characters: a trail
// byte 0x5C (the second half of a double-byte character) splits nothing.
std::vector<std::string> PathParts(const std::string& path, core::LeadByteTest isLead);
// A path that stays inside the disc folder: relative, no ".." or "." part, no drive or ':',
// no leading backslash, no wildcard, no empty part, no device name (CON, nul.txt, COM1 ...) in
// any part; '/' counts as a backslash.
bool IsDiscPath(const std::string& path, core::LeadByteTest isLead);
} // namespace extra
