// The program's global objects, defined in one place so that they are constructed in this
// order (and destroyed in the reverse one).
#include "OCProductInfo.h"
#include "StartProgram.h"
#include "ui/MenuDialog.h"
#include "ui/OCSkinButton.h"

OCString g_sourceFolder;
OCDibImage g_background;
OCSkinButton g_menuButtons[kMenuButtonCount];
OCProductInfo g_productInfo;
