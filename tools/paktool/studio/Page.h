#pragma once

// The studio's page: index.html, studio.js and studio.css from tools/paktool/studio/page,
// embedded into paktool at build time (studio/EmbedPage.cmake).

#include <cstddef>
#include <string>

namespace studio {

struct PageFile {
    const char* name; // as the page names it: "studio.js"
    const char* type; // its Content-Type
    const unsigned char* bytes;
    size_t size;
};

extern const PageFile kPageFiles[];
extern const size_t kPageFileCount;

// The file of that name, null for none.
const PageFile* FindPageFile(const std::string& name);

} // namespace studio
