#pragma once

// JSON text for what paktool hands to scripts and to the studio's page.

#include <string>

// UTF-8 text as a JSON string, quotes included; control characters escaped.
std::string JsonString(const std::string& text);
