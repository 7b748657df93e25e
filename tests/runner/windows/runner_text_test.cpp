// Command-line arguments, their UTF-8 form and the console decisions of the start-up.
#include "runner/runner_main.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8FromWide, ConvertsValidTextAndRefusesWhatIsNot) {
    struct Case {
        const char* name;
        std::wstring input;
        std::string expected;
    };
    // Invalid text gives an empty result as a whole, not the part before the fault: "ab" is lost
    // with the unpaired surrogate behind it. The valid pair d83d de00 is the single character
    // U+1F600 and takes four bytes. The literal with "cd" is split because the hex escape would
    // otherwise take c and d as further digits.
    const std::vector<Case> cases = {
        {"ascii", L"hello", "hello"},
        {"empty", L"", ""},
        {"arabic", L"\u0645\u0631\u062d\u0628\u0627", "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"},
        {"surrogate pair", L"\xd83d\xde00", "\xf0\x9f\x98\x80"},
        {"unpaired high surrogate",
         L"ab\xd800"
         L"cd",
         ""},
        {"unpaired low surrogate", L"\xdc00", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8FromWide(c.input.c_str()), c.expected) << c.name;
    // Null is accepted and reads like empty text, so an empty result does not tell the caller
    // which of the cases it was.
    EXPECT_EQ(utf8FromWide(nullptr), "");
}

TEST(Utf8FromWide, CutsTextAtItsFirst32767Units) {
    const std::wstring longText(40000, L'x');
    EXPECT_EQ(utf8FromWide(longText.c_str()), std::string(32767, 'x'));
    // A pair split by the cut leaves an unpaired surrogate, which is no valid text.
    std::wstring splitPair(32766, L'x');
    // 32766 units and a pair make 32768, one more than the limit, so the cut keeps the first half
    // of the pair and drops the second.
    splitPair += L"\xd83d\xde00";
    EXPECT_EQ(utf8FromWide(splitPair.c_str()), "");
}

TEST(CommandLineArguments, DropsTheProgramPathAndKeepsOrder) {
    struct Case {
        const wchar_t* commandLine;
        std::vector<std::string> expected;
    };
    // The first item is dropped whether it is a bare name or a quoted path with spaces in it.
    const std::vector<Case> cases = {
        {L"vantora_field_app.exe", {}},
        {L"\"C:\\Program Files\\app\\vantora_field_app.exe\" a b", {"a", "b"}},
        {L"app.exe \"two words\" \u0627\u0644\u0639\u0631\u0628\u064a\u0629",
         {"two words", "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9"}},
        // An argument that is not valid UTF-16 keeps its place as an empty string.
        {L"app.exe first \xd800 last", {"first", "", "last"}},
    };
    for (const Case& c : cases) {
        // The message shows the first 8 units of the command line, which are plain ASCII in every
        // row and so can be narrowed one by one.
        EXPECT_EQ(commandLineArguments(c.commandLine), c.expected) << std::string(c.commandLine, c.commandLine + 8);
    }
}

TEST(CommandLineArguments, CutsAnOverlongArgument) {
    const std::wstring commandLine = L"app.exe " + std::wstring(40000, L'y');
    const std::vector<std::string> arguments = commandLineArguments(commandLine.c_str());
    // The limit applies to the single argument: the rest of the 40000 units is dropped and does
    // not become a second argument.
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(arguments[0], std::string(32767, 'y'));
}

// The console paths record what the start-up would do with the real console calls.
struct ConsoleScript {
    // The rows below fill these fields in this order, and fields left out keep their defaults. So
    // {false, true, false} means no parent console, a debugger, and a console that cannot be made.
    bool attachSucceeds = false;
    bool debuggerPresent = false;
    bool allocSucceeds = true;
    bool reopenStdoutSucceeds = true;
    bool reopenStderrSucceeds = true;
};
// The lambdas in recordingConsole capture nothing, so their answers and their record pass through
// these two globals.
ConsoleScript g_script;
std::vector<std::string> g_calls;

ConsoleApi recordingConsole() {
    ConsoleApi api{};
    api.attachConsole = [](DWORD process) -> BOOL {
        g_calls.push_back(process == ATTACH_PARENT_PROCESS ? "attach parent" : "attach other");
        return g_script.attachSucceeds;
    };
    // Answers without recording, so the expected lists do not say when or how often it is asked.
    api.isDebuggerPresent = []() -> BOOL { return g_script.debuggerPresent; };
    api.allocConsole = []() -> BOOL {
        g_calls.push_back("alloc");
        return g_script.allocSucceeds;
    };
    api.reopenStream = [](FILE* stream, const char* device) {
        // Anything other than stdout is recorded as stderr.
        const bool isOut = stream == stdout;
        g_calls.push_back(std::string("reopen ") + (isOut ? "stdout " : "stderr ") + device);
        return isOut ? g_script.reopenStdoutSucceeds : g_script.reopenStderrSucceeds;
    };
    api.duplicateDescriptor = [](int from, int to) {
        // No descriptor is really duplicated, so the test program keeps its own output.
        g_calls.push_back("dup " + std::to_string(from) + "->" + std::to_string(to));
    };
    api.syncStreams = [] { g_calls.push_back("sync streams"); };
    api.resyncEngineStreams = [] { g_calls.push_back("resync engine"); };
    return api;
}

TEST(Console, OpensOwnConsoleOnlyWithoutParentAndUnderDebugger) {
    // The number is read at run time instead of being assumed. Both rows with a failed reopen
    // start from stdout's descriptor, going to 1 for stdout and to 2 for stderr.
    const std::string out = "dup " + std::to_string(_fileno(stdout));
    struct Case {
        const char* name;
        ConsoleScript script;
        std::vector<std::string> expected;
    };
    // A successful attach ends the work, debugger or not. Without a parent, only a debugger leads
    // to a new console, and if that cannot be made nothing is reopened. A stream that fails to
    // reopen gets a duplicated descriptor right after its own attempt, and the two sync calls
    // still come last.
    const std::vector<Case> cases = {
        {"started from a console", {true, false}, {"attach parent"}},
        {"parent console and debugger", {true, true}, {"attach parent"}},
        {"from the desktop, no debugger", {false, false}, {"attach parent"}},
        {"under a debugger",
         {false, true},
         {"attach parent", "alloc", "reopen stdout CONOUT$", "reopen stderr CONOUT$", "sync streams", "resync engine"}},
        {"console cannot be made", {false, true, false}, {"attach parent", "alloc"}},
        {"stdout cannot be reopened",
         {false, true, true, false, true},
         {"attach parent", "alloc", "reopen stdout CONOUT$", out + "->1", "reopen stderr CONOUT$", "sync streams",
          "resync engine"}},
        {"stderr cannot be reopened",
         {false, true, true, true, false},
         {"attach parent", "alloc", "reopen stdout CONOUT$", "reopen stderr CONOUT$", out + "->2", "sync streams",
          "resync engine"}},
    };
    for (const Case& c : cases) {
        // Both globals are set afresh for each row; otherwise the calls of earlier rows would be
        // compared too.
        g_script = c.script;
        g_calls.clear();
        prepareConsole(recordingConsole());
        EXPECT_EQ(g_calls, c.expected) << c.name;
    }
}

}  // namespace
