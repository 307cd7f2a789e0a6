#pragma once

// The named event a "gated" stand-in installer waits for (fake_installer.cpp), opened by the
// test (tests/e2e/MenuDriver.h, InstallerGate).
constexpr const char kInstallerGate[] = "oc-test-installer-gate";
