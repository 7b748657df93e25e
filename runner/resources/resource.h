#pragma once

// Icon group of the window class and of the program file.
#define IDI_APP_ICON 101
