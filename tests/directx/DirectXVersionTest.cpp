#include "DirectXStandins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

struct ProbeRun {
    std::string result;
    std::vector<std::string> debug;
    std::vector<std::string> loaded;
    std::string record;
};

// A failStep of 0 goes with the runs in which no numbered step is made to fail. The scoped
// settings last until the return, so they cover the child's whole life and none reaches the next
// run.
ProbeRun RunProbe(bool standins, bool music, int failStep,
                  const std::string& folder = ModuleFolder())
{
    ScopedTempFolder out("probe");
    ScopedLoadOrder loadOrder("dx_probe.exe", standins, music);
    ScopedEnv fail("OC_DX_FAIL", std::to_string(failStep));
    ScopedEnv report("OC_PROBE_OUT", out / "probe.txt");
    ScopedEnv record("OC_DX_RECORD", out / "record.txt");
    // The quotes keep the path in one piece when the folder's name has a space, as "probe program"
    // does below.
    const ProcessResult run = RunProcess("\"" + folder + "\\dx_probe.exe\"", out.Path());
    EXPECT_TRUE(run.ended);
    ProbeRun probe;
    std::istringstream lines(ReadWholeFile(out / "probe.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("result=", 0) == 0)
            probe.result = line.substr(7);
        else if (line.rfind("debug=", 0) == 0)
            probe.debug.push_back(line.substr(6) + "\n");
        else if (line.rfind("loaded=", 0) == 0)
            probe.loaded.push_back(line.substr(7));
    }
    probe.record = ReadWholeFile(out / "record.txt");
    return probe;
}

} // namespace

TEST(GetDirectXVersion, EachStepFailingInTurn)
{
    struct Case {
        const char* what;
        DirectXSystem system;
        int failStep;
        const char* result;
        const char* debug; // null: no line
    };
    DirectXSystem all;
    // Copies the full system and changes the copy, so each case differs from "everything" only in
    // what it names.
    auto with = [&](auto change) {
        DirectXSystem s = all;
        change(s);
        return s;
    };
    // The rows follow the probe's steps, and the result is mostly the version proved before the
    // failure: without DirectDraw2 it is 0x100, without DINPUT.DLL 0x200. It doesn't only grow: a
    // failure at step 7 or 8 gives 0x0, although DirectInput was found by then.
    const Case cases[] = {
        {"no DDRAW.DLL", with([](DirectXSystem& s) { s.ddraw = nullptr; }), 0, "0x0",
         "Couldn't LoadLibrary DDraw\r\n"},
        {"no DirectDrawCreate", with([](DirectXSystem& s) { s.ddraw = "ddraw_none"; }), 0, "0x0",
         "Couldn't GetProcAddress DirectDrawCreate\r\n"},
        {"DirectDrawCreate fails", all, 3, "0x0", "Couldn't create DDraw\r\n"},
        {"no DirectDraw2", all, 4, "0x100", "Couldn't QI DDraw2\r\n"},
        {"no DINPUT.DLL", with([](DirectXSystem& s) { s.dinput = nullptr; }), 0, "0x200",
         "Couldn't LoadLibrary DInput\r\n"},
        {"no DirectInputCreateA", with([](DirectXSystem& s) { s.dinput = "plain"; }), 0, "0x200",
         "Couldn't GetProcAddress DInputCreate\r\n"},
        {"cooperative level fails", all, 7, "0x0", "Couldn't Set coop level\r\n"},
        {"no primary surface, DirectInput present", all, 8, "0x0", "Couldn't CreateSurface\r\n"},
        {"no surface 3", all, 9, "0x300", "Couldn't QI DDS3\r\n"},
        {"no surface 4", all, 10, "0x500", "Couldn't QI DDS4\r\n"},
        {"no DirectMusic", with([](DirectXSystem& s) { s.music = false; }), 0, "0x600",
         "Couldn't create CLSID_DirectMusic\r\n"},
        {"no DirectDrawCreateEx", with([](DirectXSystem& s) { s.ddraw = "ddraw_dx6"; }), 0, "0x601",
         "Couldn't GetProcAddress DirectDrawCreateEx\r\n"},
        {"DirectDrawCreateEx fails", all, 13, "0x601", "Couldn't DirectDrawCreateEx\r\n"},
        {"no D3D8.DLL", with([](DirectXSystem& s) { s.d3d8 = nullptr; }), 0, "0x700",
         "Couldn't LoadLibrary D3D8.DLL\r\n"},
        {"no dpnhpast.dll", with([](DirectXSystem& s) { s.dpnhpast = nullptr; }), 0, "0x800",
         "Couldn't LoadLibrary dpnhpast.dll\r\n"},
        {"everything", all, 0, "0x801", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces or removes all four libraries, so nothing of the previous case is left.
        c.system.Place();
        const ProbeRun probe = RunProbe(true, c.system.music, c.failStep);
        EXPECT_EQ(probe.result, c.result);
        EXPECT_EQ(probe.debug,
                  c.debug ? std::vector<std::string>{c.debug} : std::vector<std::string>{});
        // The message is built only when the check fails, so loaded[0] is not touched on an empty
        // list.
        EXPECT_TRUE(probe.loaded.empty()) << "still loaded: " << probe.loaded[0];
        // Every DirectDraw object made was released before the library was freed.
        if (c.system.ddraw && std::string(c.system.ddraw) != "ddraw_none" && c.failStep != 3) {
            // The condition leaves out the cases that never get an object: no library, no
            // DirectDrawCreate in it, or a creation that fails at step 3.
            EXPECT_NE(probe.record.find("ddraw-unloaded alive=0"), std::string::npos)
                << probe.record;
        }
    }
    all.Place();
}

TEST(GetDirectXVersion, NeverLoadsALibraryFromTheProgramFolder)
{
    DirectXSystem all;
    all.Place();
    ScopedTempFolder folder("probe program");
    CopyFileA((ModuleFolder() + "\\dx_probe.exe").c_str(), (folder / "dx_probe.exe").c_str(),
              FALSE);
    for (const char* name : {"DDRAW.DLL", "DINPUT.DLL", "D3D8.DLL", "dpnhpast.dll"})
        CopyFileA((ModuleFolder() + "\\trap.dll").c_str(), (folder / name).c_str(), FALSE);
    // The probe runs from the folder with the traps. Reaching 0x801 shows that it still found all
    // the libraries, and the record shows that none of them was a trap.
    const ProbeRun probe = RunProbe(true, true, 0, folder.Path());
    EXPECT_EQ(probe.result, "0x801");
    EXPECT_EQ(probe.record.find("trap-loaded"), std::string::npos);
}

TEST(GetDirectXVersion, WineOwnLibraries)
{
    // Wine brings every library and interface the probe asks for (DirectDraw 7, DirectInput,
    // DirectMusic, Direct3D 8, dpnhpast): the probe must walk all its steps to the end.
    const ProbeRun probe = RunProbe(false, true, 0);
    EXPECT_EQ(probe.result, "0x801");
    EXPECT_TRUE(probe.debug.empty()) << probe.debug[0];
}
