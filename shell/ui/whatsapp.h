#pragma once

// openWhatsApp lives with the other external link openers.
#include "shell/ui/external_links.h"
