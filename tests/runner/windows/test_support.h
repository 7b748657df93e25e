#pragma once

#include "tests/runner/windows/hex_text.h"
#include "tests/runner/windows/standin_engine.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace runner_test {

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

inline std::vector<std::string> standinEvents() { return lines(kestrelStandinEvents()); }

// Events that start with the prefix, in order.
inline std::vector<std::string> eventsStartingWith(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& e : events) {
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
}

// A missing event gives events.size(), which compares as later than every event found, so check
// for it before comparing positions.
inline size_t indexOf(const std::vector<std::string>& events, const std::string& event) {
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i] == event) return i;
    }
    return events.size();
}

// Pumps this thread's messages until the condition holds or the time is up.
inline bool pumpUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
    return true;
}

// The result has no trailing separator: C:\a\b.exe gives C:\a.
inline std::wstring folderOfThisProgram() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

}  // namespace runner_test
