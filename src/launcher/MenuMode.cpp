#include "Launcher.h"

int RunMenuMode()
{
    // The menu itself is not built yet: the source folder is kept and the run ends.
    return 0;
}
