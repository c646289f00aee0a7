// Engine steps that are not written yet. Each does nothing, so that the frame
// loop runs; each moves to its own source file when it is written.
#include "core/corvelApp.h"

