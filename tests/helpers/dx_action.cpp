// Runs the menu's DirectX action as the menu does (InstallDirectX, then OfferRestart) and
// writes its result to OC_ACTION_OUT.
#include "launcher/Language.h"
#include "launcher/OCProductInfo.h"

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The source folder of menu mode, when the test gives one.
    const char* source = std::getenv("OC_SOURCE_FOLDER");
    const OCTexts texts = ChooseTextsForThisDisc();
    OCProductInfo product;
    const bool needed = product.InstallDirectX(source ? source : "", texts);
    if (const char* path = std::getenv("OC_ACTION_OUT")) {
        if (FILE* out = std::fopen(path, "wb")) {
            std::fprintf(out, "%d\n", needed ? 1 : 0);
            std::fclose(out);
        }
    }
    product.OfferRestart(needed, texts);
    return 0;
}
