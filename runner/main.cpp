/*
 * Enters the program on Windows and returns runnerMain's result as exit code.
 */
#include "runner/runner_main.h"

int APIENTRY wWinMain(HINSTANCE instance, HINSTANCE previousInstance, wchar_t* commandLine, int showCommand) {
    return runnerMain(instance, previousInstance, commandLine, showCommand);
}
