#pragma once

#include <windows.h>

// The installed DirectX run-time, found by probing what each release added: major << 8 |
// minor, from 0 (none, or DirectDraw not working) up to 0x801 (DirectX 8.1 or later).
// Each failed probe writes one line for a debugger.
DWORD GetDirectXVersion();
