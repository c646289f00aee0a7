// Engine steps that are not written yet. Each does nothing, so that the frame
// loop runs; each moves to its own source file when it is written.
#include "core/corvelApp.h"

// Display.
void corvelApp::draw() {}
void corvelApp::showColorRecalc() {}

// Canvas input and window tracking.
void corvelApp::windowResized(int, int) {}
void corvelApp::keyPressed(int) {}
void corvelApp::keyReleased(int) {}
void corvelApp::mousePressed(int, int, int) {}
void corvelApp::mouseReleased(int, int, int) {}
void corvelApp::trackForeground() {}
void corvelApp::trackWindowPosition() {}
void corvelApp::panStep() {}

// Painting, undo and memory.
void corvelApp::render() {}
void corvelApp::clearMemory() {}

// Artwork files.
void corvelApp::defaultArtwork() {}
void corvelApp::newArtwork() {}
void corvelApp::loadArtwork() {}
void corvelApp::saveArtwork() {}
void corvelApp::setWindowName(const std::string&) {}
