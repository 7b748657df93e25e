/*
 * Carries the program from its start to the end of the message loop. The console calls go through
 * a ConsoleApi table, so their order can be driven with substitutes. The command line is split,
 * converted from UTF-16 to UTF-8 and stored in the engine project before the window, which copies
 * the project, is built.
 */
#include "runner/runner_main.h"

#include "platform/engine/kestrel_engine.h"
#include "runner/host_window.h"

#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>

#include <cwchar>
#include <iostream>

namespace {

constexpr size_t kMaxConvertedUnits = 32767;

bool reopenOnDevice(FILE* stream, const char* device) {
    FILE* reopened = nullptr;
    return freopen_s(&reopened, device, "w", stream) == 0;
}

void duplicateDescriptor(int from, int to) { _dup2(from, to); }

void syncStreams() { std::ios::sync_with_stdio(); }

}  // namespace

const ConsoleApi& systemConsoleApi() {
    // The initialiser is positional, so its order must match the members of ConsoleApi.
    static const ConsoleApi api{
        &AttachConsole, &IsDebuggerPresent,         &AllocConsole, &reopenOnDevice, &duplicateDescriptor,
        &syncStreams,   &kestrelResyncOutputStreams};
    return api;
}

void prepareConsole(const ConsoleApi& api) {
    if (!api.attachConsole(ATTACH_PARENT_PROCESS) && api.isDebuggerPresent()) openDebugConsole(api);
}

void openDebugConsole() { openDebugConsole(systemConsoleApi()); }

void openDebugConsole(const ConsoleApi& api) {
    // Without a new console the streams stay as they are; with one, both libraries are
    // synchronised last, after the streams have moved.
    if (!api.allocConsole()) return;
    if (!api.reopenStream(stdout, "CONOUT$")) api.duplicateDescriptor(_fileno(stdout), 1);
    if (!api.reopenStream(stderr, "CONOUT$")) api.duplicateDescriptor(_fileno(stdout), 2);
    api.syncStreams();
    api.resyncEngineStreams();
}

std::string utf8FromWide(const wchar_t* utf16) {
    if (!utf16) return {};
    const int length = static_cast<int>(wcsnlen(utf16, kMaxConvertedUnits));
    // The first call only measures: L"é" is 1 unit and needs 2 bytes. The explicit length leaves
    // out the terminator, and empty text or an unpaired surrogate gives 0.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, length, nullptr, 0, nullptr, nullptr);
    if (size == 0) return {};
    std::string utf8(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, length, utf8.data(), size, nullptr, nullptr) == 0) {
        return {};
    }
    return utf8;
}

std::vector<std::string> commandLineArguments() { return commandLineArguments(GetCommandLineW()); }

std::vector<std::string> commandLineArguments(const wchar_t* commandLine) {
    int count = 0;
    wchar_t** elements = CommandLineToArgvW(commandLine, &count);
    if (!elements) return {};
    // The command line app.exe a "b c" has 3 elements and yields "a" and "b c". An argument that
    // fails to convert stays as an empty string, so later positions do not shift.
    std::vector<std::string> arguments;
    // The first element is the program path.
    for (int i = 1; i < count; ++i) arguments.push_back(utf8FromWide(elements[i]));
    LocalFree(elements);
    return arguments;
}

int runnerMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    prepareConsole(systemConsoleApi());
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project = EngineProject::fromFolder(L"data");
    project.entrypointArguments = commandLineArguments();

    HostWindow window(project);
    if (!window.createWindow(L"vantora_field_app", Win32Window::Point{10, 10}, Win32Window::Size{1280, 720})) {
        return 1;
    }
    // Set only after creation succeeded, so a window torn down by a failed start posts no quit
    // message.
    window.setQuitWhenClosed(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    return 0;
}
