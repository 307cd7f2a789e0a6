// The program's global objects, defined in one place so that they are constructed in this
// order (and destroyed in the reverse one).
#include "OCProductInfo.h"
#include "StartProgram.h"

OCString g_sourceFolder;
OCProductInfo g_productInfo;
