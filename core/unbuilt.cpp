// Engine steps that are not written yet. Each does nothing, so that the frame
// loop runs; each moves to its own source file when it is written.
#include "core/corvelApp.h"

// Artwork files.
void corvelApp::defaultArtwork() {}
void corvelApp::newArtwork() {}
void corvelApp::loadArtwork() {}
void corvelApp::saveArtwork() {}
void corvelApp::setWindowName(const std::string&) {}
