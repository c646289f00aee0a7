// Where the Help menu leads.
#pragma once

#include "dialogs/WebPage.h"

// The manual, under the working directory.
extern const char* const kManualPath;
