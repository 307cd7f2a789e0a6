// The fuzz corpora (the seeds and every kept regression input) through the program's own
// Win32 path: OCFile, OCIniFile and OCImage::Load + Draw. Each input gives a normal result or
// the program's own exception, never a crash, a hang or a silent end.
#include "archive/OCFile.h"
#include "archive/OCIniFile.h"
#include "base/OCException.h"
#include "graphics/OCImage.h"

#include "PakFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

// The files of TARGET in every folder that OC_CORPUS_FOLDERS names (separated by ';').
std::vector<std::string> Inputs(const std::string& target)
{
    std::vector<std::string> files;
    const char* folders = std::getenv("OC_CORPUS_FOLDERS");
    std::istringstream list(folders ? folders : "");
    std::string folder;
    while (std::getline(list, folder, ';')) {
        WIN32_FIND_DATAA found;
        const std::string pattern = folder + "\\" + target + "\\*";
        HANDLE search = FindFirstFileA(pattern.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                files.push_back(folder + "\\" + target + "\\" + found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return files;
}

const char* const kDamagedData = "データ解凍に失敗しました。";
const char* const kPicturePrefix = "ＣＧファイルフォーマット : ";

} // namespace

TEST(CorpusReplay, ArchivesThroughOCFile)
{
    const auto inputs = Inputs("pak");
    ASSERT_GE(inputs.size(), 6u) << "OC_CORPUS_FOLDERS: the seeds and regression inputs";
    // The look-up without its prompt for missing names: the same reading of the archive, and
    // hundreds of inputs need no prompt each.
    size_t opened = 0; // the valid seeds must open: a look-up that finds nothing passes nothing
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        ScopedTempFolder folder("replay");
        ScopedCurrentDirectory current(folder.Path());
        WriteWholeFile("a.pak", ReadWholeFile(input));
        for (const char* name : {"install.ini", "back.png", "exit_01.png", ""}) {
            try {
                OCFile file;
                if (!file.OpenQuietly(name))
                    continue;
                ++opened;
                std::string bytes(file.GetSize(), '\0');
                EXPECT_EQ(file.Read(&bytes[0], static_cast<DWORD>(bytes.size())), bytes.size());
            } catch (const OCErrorException& error) {
                EXPECT_STREQ(error.message.GetText(), kDamagedData);
            }
        }
    }
    EXPECT_GT(opened, 0u) << "no input opened: the replay would check nothing";
}

TEST(CorpusReplay, SettingsThroughOCIniFile)
{
    const auto inputs = Inputs("ini");
    ASSERT_GE(inputs.size(), 4u);
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        ScopedTempFolder folder("replay");
        ScopedCurrentDirectory current(folder.Path());
        WriteWholeFile("install.ini", ReadWholeFile(input));
        OCIniFile ini;
        for (const char* key :
             {"Name", "Brand", "Title", "Version", "GUID", "install", "uninstall"}) {
            OCString value;
            value.Assign("default");
            ini.ReadValue("install", key, value, "install.ini");
            EXPECT_FALSE(value.IsEmpty());
        }
        ini.WriteValue("rename", "nul", "C:\\X", "install.ini");
        OCString written;
        written.Assign("none");
        ini.ReadValue("rename", "nul", written, "install.ini");
        EXPECT_STRNE(written.GetText(), "none");
    }
}

TEST(CorpusReplay, PicturesThroughLoadAndDraw)
{
    const auto inputs = Inputs("picture");
    ASSERT_GE(inputs.size(), 11u);
    DibCanvas canvas(64, 64);
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        ScopedTempFolder folder("replay");
        ScopedCurrentDirectory current(folder.Path());
        WriteWholeFile("picture.bin", ReadWholeFile(input));
        OCDibImage image;
        try {
            EXPECT_NE(image.Load("picture.bin"), 0);
            image.Draw(canvas.dc);
        } catch (const OCErrorException& error) {
            EXPECT_EQ(std::string(error.message.GetText()).rfind(kPicturePrefix, 0), 0u)
                << error.message.GetText();
        }
    }
}
