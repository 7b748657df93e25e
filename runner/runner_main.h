#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

// The program's entry: console, COM apartment, project, window, message loop. 0 after the loop ended, 1 when
// the window could not be created.
int runnerMain(HINSTANCE instance, HINSTANCE previousInstance, wchar_t* commandLine, int showCommand);

// The console calls that the start-up makes, so that each path can be exercised without a real console.
struct ConsoleApi {
    BOOL(WINAPI* attachConsole)(DWORD processId);
    BOOL(WINAPI* isDebuggerPresent)();
    BOOL(WINAPI* allocConsole)();
    // Reopens a standard stream on a device; false when that fails.
    bool (*reopenStream)(FILE* stream, const char* device);
    // Duplicates descriptor `from` onto descriptor `to`.
    void (*duplicateDescriptor)(int from, int to);
    // Re-synchronises the runtime's stream library with standard I/O.
    void (*syncStreams)();
    // Re-synchronises the engine's own output streams.
    void (*resyncEngineStreams)();
};
const ConsoleApi& systemConsoleApi();

// Attaches to the parent's console; without one, opens a console of its own only under a debugger.
void prepareConsole(const ConsoleApi& api);
// Gives the process a console of its own and sends standard output and standard error to it.
void openDebugConsole();
void openDebugConsole(const ConsoleApi& api);

// The program's arguments in UTF-8, without the program path.
std::vector<std::string> commandLineArguments();
std::vector<std::string> commandLineArguments(const wchar_t* commandLine);

// UTF-8 form of a UTF-16 text, converting at most its first 32767 units; empty for no input or invalid UTF-16.
std::string utf8FromWide(const wchar_t* utf16);
