/*
 * Keeps the program's messages in two languages in one constant table and gives two ways into it:
 * Entry uses the number of a Text as the row index, FindEntry compares key strings row by row.
 * Entry makes no check of its own. It rests on InOrder, which a static_assert runs over the whole
 * table, so a misplaced row stops the build instead of showing the wrong message. Nothing here
 * writes to the table, and both lookups hand out the row itself, which lasts as long as the
 * program. The printf-style placeholders in the strings are left for the caller to fill.
 */
#include "PlayerTexts.h"

#include <cstring>

namespace texts {

// u8 literals: UTF-8 whatever character set the compiler writes other strings in. Read by
// position: row i is text i, which the compiler checks below.
extern constexpr TextEntry kTexts[kTextCount] = {
    {Text::TitleFormat, "TitleFormat", u8"%s インストーラー", u8"%s Setup"},
    {Text::VersionFormat, "VersionFormat", u8" (Ver.%s)", u8" (Ver.%s)"},
    {Text::ErrorBox, "ErrorBox", u8"エラーが発生しました。\nCode 0x%x :%s",
     u8"An error has occurred.\nCode 0x%x: %s"},
    {Text::CannotOpen, "CannotOpen", u8"ファイル %s が開けません。",
     u8"The file %s cannot be opened."},
    {Text::ReadErrorCaption, "ReadErrorCaption", u8"読み込みエラー", u8"Read error"},
    {Text::CouldNotOpen, "CouldNotOpen", u8"ファイル %s が開けませんでした。",
     u8"The file %s could not be opened."},
    {Text::DamagedData, "DamagedData", u8"データ解凍に失敗しました。",
     u8"The data could not be unpacked: the disc is damaged."},
    {Text::WriteFailed, "WriteFailed", u8"ファイル書込に失敗しました。",
     u8"A file could not be written."},
    {Text::PictureFormat, "PictureFormat", u8"ＣＧファイルフォーマット", u8"Picture format"},
    {Text::CannotStart, "CannotStart", u8"プログラムを起動できませんでした。\n%s",
     u8"The program could not be started.\n%s"},
    {Text::UnusableFolder, "UnusableFolder",
     u8"%sの名前を扱えません。\nこのシステムの文字コードで表せない文字を含み、短い名前 (8.3 形式) "
     u8"もありません。",
     u8"The name of %s cannot be used.\nIt holds characters this system's code page cannot show, "
     u8"and it has no short (8.3) name."},
    {Text::FolderTooLong, "FolderTooLong",
     u8"%sのパスが長すぎます。\n短い名前 (8.3 形式) "
     u8"もありません。短いパスのフォルダから起動してください。",
     u8"The path of %s is too long.\nIt has no short (8.3) name. Start the setup from a folder "
     u8"with a shorter path."},
    {Text::SetupFolder, "SetupFolder", u8"セットアップのフォルダ", u8"the setup folder"},
    {Text::DirectXQuestion, "DirectXQuestion", u8"DirectXをインストールしますか？",
     u8"Do you want to install DirectX?"},
    {Text::DirectXQuestionCaption, "DirectXQuestionCaption", u8"install", u8"Setup"},
    {Text::DirectXAlreadyThere, "DirectXAlreadyThere",
     u8"すでにDirectX8.1以降がインストールされています。\nDirectX8.1をインストールしますか？",
     u8"DirectX 8.1 or later is already installed.\nDo you want to install DirectX 8.1?"},
    {Text::DirectXMissing, "DirectXMissing",
     u8"DirectX のセットアップファイル (DSETUP.dll) "
     u8"が見つかりません。\nディスクの内容を確認してください。",
     u8"The DirectX setup file (DSETUP.dll) cannot be found.\nPlease check the disc."},
    {Text::DirectXErrorCaption, "DirectXErrorCaption", u8"DirectX インストールエラー",
     u8"DirectX setup error"},
    {Text::DirectXUnsupportedWindows, "DirectXUnsupportedWindows",
     u8"DirectX ではサポートされない Windows です。",
     u8"DirectX does not support this version of Windows."},
    {Text::DirectXNoDiskSpace, "DirectXNoDiskSpace", u8"ディスク領域が足りません。",
     u8"There is not enough disk space."},
    {Text::DirectXInternalError, "DirectXInternalError", u8"内部エラーが発生した。",
     u8"An internal error has occurred."},
    {Text::DirectXUnsupportedSystem, "DirectXUnsupportedSystem",
     u8"サポートされていないバージョンのオペレーティング システムです。",
     u8"This version of the operating system is not supported."},
    {Text::DirectXNeedsAdministrator, "DirectXNeedsAdministrator",
     u8"ユーザーが管理者権限を持っておりません。セットアップの際には管理者権限が必要です。 ",
     u8"You do not have administrator rights. The setup needs administrator rights."},
    {Text::DirectXUnsupportedCpu, "DirectXUnsupportedCpu",
     u8"サポートされていない CPU です。DirectX 8 では、Pentium または K6 "
     u8"互換プロセッサおよびこれら以降のプロセッサのみのサポートになっております。",
     u8"This processor is not supported. DirectX 8 supports Pentium or K6 compatible processors "
     u8"and later ones only."},
    {Text::RestartReason, "RestartReason", u8"インストールが終了しました。\n",
     u8"The installation has finished.\n"},
    {Text::RestartQuestion, "RestartQuestion", u8"再起動が必要ですが、今再起動しますか？",
     u8"Windows must be restarted. Do you want to restart now?"},
    {Text::RestartCaption, "RestartCaption", u8"確認", u8"Confirm"},
    {Text::ExtraMissing, "ExtraMissing", u8"%s が見つかりません。", u8"%s cannot be found."},
    {Text::ExtraRefused, "ExtraRefused",
     u8"%s は開きません。ディスクの外を指しているか、https のアドレスではありません。",
     u8"%s is not opened: it points outside the disc, or it is no https address."},
    {Text::ExtraCannotOpen, "ExtraCannotOpen", u8"%s を開けませんでした。",
     u8"%s could not be opened."},
    {Text::ExtraNotRun, "ExtraNotRun",
     u8"%s は実行しません。ディスクの外を指しているか、プログラム (.exe) ではありません。",
     u8"%s is not run: it points outside the disc, or it is no program (.exe)."},
    {Text::ExtraCannotRun, "ExtraCannotRun", u8"%s を起動できませんでした。",
     u8"%s could not be started."},
    {Text::ExtraNoProgram, "ExtraNoProgram",
     u8"この種類のファイルを開くプログラムがこのコンピューターにありません: %s",
     u8"No program on this computer opens this kind of file: %s"},
    {Text::ExtraChooseProgram, "ExtraChooseProgram",
     u8"この種類のファイルを開くプログラムがこのコンピューターにありません: %s\n"
     u8"開くプログラムを選びますか？",
     u8"No program on this computer opens this kind of file: %s\n"
     u8"Do you want to choose a program to open it?"},
    {Text::PrerequisiteRunning, "PrerequisiteRunning", u8"%s をインストールしています...",
     u8"Installing %s..."},
    {Text::PrerequisiteFailed, "PrerequisiteFailed",
     u8"%s をインストールできませんでした。\nこのままゲームのインストールを続けますか？",
     u8"%s could not be installed.\nDo you want to go on with the game's installation?"},
    {Text::CheckCaption, "CheckCaption", u8"ディスクの確認", u8"Checking the disc"},
    {Text::CheckProgress, "CheckProgress", u8"%s MB / %s MB を確認しました",
     u8"%s MB of %s MB checked"},
    {Text::CheckCancel, "CheckCancel", u8"キャンセル", u8"Cancel"},
    {Text::CheckCancelling, "CheckCancelling", u8"中止しています...", u8"Cancelling..."},
    {Text::CheckProblems, "CheckProblems",
     u8"ディスクの次のファイルに問題があります。\n\n%s\n\nディスクの汚れを拭き取ってから、"
     u8"もう一度お試しください。\nこのままインストールしますか？",
     u8"These files of the disc have a problem:\n\n%s\n\nClean the disc and try again.\n"
     u8"Do you want to install anyway?"},
    {Text::CheckDamaged, "CheckDamaged", u8"%s (破損しています)", u8"%s (damaged)"},
    {Text::CheckUnreadable, "CheckUnreadable", u8"%s (読み込めません)", u8"%s (cannot be read)"},
    {Text::CheckMissing, "CheckMissing", u8"%s (見つかりません)", u8"%s (missing)"},
    {Text::CheckNameUnusable, "CheckNameUnusable", u8"%s (このシステムでは名前を扱えません)",
     u8"%s (its name cannot be used on this system)"},
    {Text::CheckMore, "CheckMore", u8"ほか %s 個のファイル", u8"and %s more files"},
    {Text::CheckListDamaged, "CheckListDamaged",
     u8"ディスクのチェックサム一覧 (%s) が壊れているか見つからないため、ディスクを確認できません。"
     u8"\nこのままインストールしますか？",
     u8"The disc's list of sums (%s) is damaged or missing, so the disc cannot be checked.\n"
     u8"Do you want to install anyway?"},
};

namespace {

// Evaluated by the compiler through the static_assert below. Row i passes when its id has the
// number i and its key and both texts are set. If the rows of ErrorBox (2) and CannotOpen (3)
// changed places, the step i = 2 would find the id 3 and return false.
constexpr bool InOrder()
{
    // kTextCount follows Text::Count, so a text added to the enum without a row leaves the last
    // row zero-filled. Its id then reads as 0, which is TitleFormat, and the comparison fails. A
    // row too many does not get this far, since the array's size is fixed.
    for (size_t i = 0; i < kTextCount; ++i) {
        // A row that stops short, say with no English text, has null in the members left out, and
        // that is what the pointer tests catch. An empty string is not null and passes.
        if (static_cast<size_t>(kTexts[i].id) != i || !kTexts[i].key || !kTexts[i].japanese ||
            !kTexts[i].english)
            return false;
    }
    return true;
}
// Put a new text at the same position in the enum and in the table, or this stops the build. The
// check does not look at whether keys are distinct or whether both languages use the same
// placeholders in the same order.
static_assert(InOrder(), "every text has its row, in the order of Text, with both words");

} // namespace

// A plain array access: Entry(Text::WriteFailed) reads row 7. The id must be a real text, because
// Text::Count would index one past the last row.
const TextEntry& Entry(Text id)
{
    return kTexts[static_cast<size_t>(id)];
}

// Takes a zero-terminated key, not null, and matches it exactly, upper and lower case included. An
// unknown key gives null, so test the result before using it. The pointer leads into the table and
// is not to be freed.
const TextEntry* FindEntry(const char* key)
{
    // The loop variable must stay a reference: the address returned is then that of the table's
    // row, not of a copy that ends with the loop. Should two rows share a key, the first one is
    // found.
    for (const TextEntry& entry : kTexts) {
        if (std::strcmp(entry.key, key) == 0)
            return &entry;
    }
    return nullptr;
}

} // namespace texts
