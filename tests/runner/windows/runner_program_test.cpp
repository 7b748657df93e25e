// vantora_field_app.exe as a whole: started as its own process against the stand-in engine, which writes what
// happens to a log file; and its resources read back from the program file.
#include "tests/runner/windows/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace runner_test;

namespace {

// What one run leaves behind. The exit code keeps its starting value when the program cannot be
// started, and that value equals none of the codes the tests expect.
struct RunResult {
    DWORD exitCode = 0xFFFFFFFF;
    std::vector<std::string> events;
};

std::wstring programPath() { return folderOfThisProgram() + L"\\vantora_field_app.exe"; }

// Starts the program with the arguments after its path and the stand-in's settings, and waits for it to end.
RunResult runProgram(const std::wstring& arguments, const std::vector<std::pair<const wchar_t*, const wchar_t*>>& env) {
    const std::wstring log = folderOfThisProgram() + L"\\standin_events.log";
    // Without this, a run that writes nothing would be judged by the events of the run before it.
    DeleteFileW(log.c_str());
    SetEnvironmentVariableW(L"KESTREL_STANDIN_LOG", log.c_str());
    // The settings go into this process's own environment, which the child inherits because
    // CreateProcessW below is given no environment block.
    for (const auto& [name, value] : env) SetEnvironmentVariableW(name, value);

    // The path is quoted because its folder may contain spaces. The string is not const, since
    // CreateProcessW may write into the command line it is given.
    std::wstring commandLine = L"\"" + programPath() + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    RunResult result;
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        folderOfThisProgram().c_str(), &startup, &process);
    // The child already has its copy, so the settings are removed at once, before the early
    // return, and cannot reach a later run.
    for (const auto& [name, value] : env) SetEnvironmentVariableW(name, nullptr);
    SetEnvironmentVariableW(L"KESTREL_STANDIN_LOG", nullptr);
    if (!started) return result;
    // A program that hangs is ended after 60 seconds with the code 99, which is neither the 0 nor
    // the 1 that the tests expect.
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    // The caller owns both the thread and the process handle and has to close each.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    // A log that was never written leaves the stream unreadable, and the events then come out of
    // an empty text.
    std::ifstream in(log.c_str(), std::ios::binary);
    result.events = lines(std::string(std::istreambuf_iterator<char>(in), {}));
    return result;
}

// For runs in which the view comes up: without it the window would stay open until the time limit.
const std::vector<std::pair<const wchar_t*, const wchar_t*>> kCloseAfterFirstFrame = {
    {L"KESTREL_STANDIN_CLOSE_AFTER_FIRST_FRAME", L"1"}};

TEST(RunnerProgram, ShowsOnTheFirstFrameAndExitsWithZeroWhenClosed) {
    const RunResult run = runProgram(L"", kCloseAfterFirstFrame);
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_FALSE(run.events.empty());
    EXPECT_EQ(run.events.front(),
              "engine assets=data\\kestrel_assets icu=data\\icudtl.dat app=data\\app.so entry= argc=0 options=0,0,0");
    // indexOf gives the size of the list for an event that is not there, so that size is what the
    // checks compare with.
    const size_t firstFrame = indexOf(run.events, "first_frame visible_before=0");
    ASSERT_NE(firstFrame, run.events.size()) << "hidden until the first frame";
    // This also fails when the plug-in never registered, as its index would then be the size of
    // the list, which is not below firstFrame.
    EXPECT_LT(indexOf(run.events, "plugin window_control"), firstFrame);
    EXPECT_NE(indexOf(run.events, "after_first_frame visible=1"), run.events.size());
    EXPECT_EQ(run.events.back(), "view_controller_destroyed");
}

TEST(RunnerProgram, ExitsWithOneWhenTheViewCannotBeCreated) {
    // No close is asked for here, so the program has to end by itself once the view fails.
    const RunResult run = runProgram(L"", {{L"KESTREL_STANDIN_FAIL_VIEW", L"1"}});
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_NE(indexOf(run.events, "view_controller failed"), run.events.size());
    EXPECT_TRUE(eventsStartingWith(run.events, "registrar").empty());
    EXPECT_TRUE(eventsStartingWith(run.events, "first_frame").empty());
}

TEST(RunnerProgram, PassesItsArgumentsInUtf8WithoutTheProgramPath) {
    struct Case {
        std::wstring arguments;
        std::vector<std::string> expected;
    };
    // The quoted "x y" must stay one argument, and the Arabic word of five letters becomes ten
    // UTF-8 bytes.
    const std::vector<Case> cases = {
        {L"", {}},
        {L"a b", {"a", "b"}},
        {L"\u0645\u0631\u062d\u0628\u0627 \"x y\"", {"\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7", "x y"}},
    };
    for (const Case& c : cases) {
        const RunResult run = runProgram(c.arguments, kCloseAfterFirstFrame);
        EXPECT_EQ(run.exitCode, 0u);
        std::vector<std::string> expected;
        // For example "a" is expected as "arg 61" and "x y" as "arg 782079".
        for (const std::string& a : c.expected) expected.push_back("arg " + hex(a));
        // The whole lists are compared, so a missing, extra or misplaced argument fails, and so
        // does the program's path if it is passed on.
        EXPECT_EQ(eventsStartingWith(run.events, "arg "), expected);
    }
}

std::wstring versionString(const std::vector<char>& block, const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT length = 0;
    // The table's name is the language 0409 followed by the code page 04e4, the same pair the
    // translation check below expects.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
    if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) return L"<none>";
    // The length counts the closing null, which is dropped; the test for zero keeps the
    // subtraction from wrapping around.
    return std::wstring(value, length > 0 ? length - 1 : 0);
}

TEST(RunnerProgram, VersionBlockReadsBackThroughTheVersionApi) {
    const std::wstring path = programPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    // The length is in bytes here: two WORDs, language and code page, take 4.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04E4);

    EXPECT_EQ(versionString(block, L"ProductVersion"), L"1.1.2+2");
    EXPECT_EQ(versionString(block, L"FileVersion"), L"1.1.2+2");
    EXPECT_EQ(versionString(block, L"ProductName"), L"vantora_field_app");
    EXPECT_EQ(versionString(block, L"CompanyName"), L"Trellon");
    EXPECT_EQ(versionString(block, L"OriginalFilename"), L"vantora_field_app.exe");

    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Each DWORD holds two parts of the version, the higher one in the upper 16 bits. Version
    // 1.1.2+2 is thus 1 and 1 here, 0x00010001, and 2 and 2 in the next, 0x00020002.
    EXPECT_EQ(fixed->dwProductVersionMS, (1u << 16) | 1u);
    EXPECT_EQ(fixed->dwProductVersionLS, (2u << 16) | 2u);
    EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

#pragma pack(push, 2)
// One entry of the icon group as it lies in the resource, 14 bytes long. Without the packing to 2
// the compiler would pad it to 16, and each entry after the first would be read from the wrong
// place.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
// Six bytes, with the entries directly behind it, which is why the test reads them from header +
// 1.
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

TEST(RunnerProgram, CarriesItsIconGroupAndManifest) {
    // Loaded as data only: the resources can be read, but none of the program's code runs.
    HMODULE program = LoadLibraryExW(programPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);

    HRSRC group = FindResourceW(program, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* header = static_cast<const IconGroupHeader*>(LockResource(LoadResource(program, group)));
    ASSERT_EQ(header->count, 7);
    const auto* entries = reinterpret_cast<const IconGroupEntry*>(header + 1);
    std::vector<int> sizes;
    for (int i = 0; i < header->count; ++i) {
        // The width has a single byte, so 256 does not fit and is stored as 0.
        sizes.push_back(entries[i].width == 0 ? 256 : entries[i].width);
        EXPECT_EQ(entries[i].bitCount, 32);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));

    HRSRC manifest = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifest, nullptr);
    // The resource has no closing null, so its length has to come from SizeofResource.
    const std::string text(static_cast<const char*>(LockResource(LoadResource(program, manifest))),
                           SizeofResource(program, manifest));
    EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(text.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
    EXPECT_NE(text.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    // The header and the entries point into the loaded file, so it is released only after their
    // last use.
    FreeLibrary(program);
}

}  // namespace
