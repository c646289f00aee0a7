// Where the Help menu leads.
#pragma once

// The product web page that Help > "Corvel Online..." opens.
extern const char* const kCorvelOnlineAddress;
// The manual, under the working directory.
extern const char* const kManualPath;
