// A stand-in uninstaller: removes the product's uninstall key and its game key.
#include "FakeProduct.h"
#include "Record.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    RecordInvocation();
    FakeProduct product;
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, product.UninstallKey().c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, product.ProductKey().c_str());
    return 0;
}
