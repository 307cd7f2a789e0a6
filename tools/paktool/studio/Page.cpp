/*
 * Finds an embedded page file by a linear, case-sensitive match on its name.
 */
#include "studio/Page.h"

namespace studio {

const PageFile* FindPageFile(const std::string& name)
{
    for (size_t i = 0; i < kPageFileCount; ++i) {
        if (name == kPageFiles[i].name)
            return &kPageFiles[i];
    }
    return nullptr;
}

} // namespace studio
