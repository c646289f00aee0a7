// Starting the canvas framework and reaching its window and application.
#pragma once

#include <string>

#include "ofw/ofAppBaseWindow.h"
#include "ofw/ofBaseApp.h"

// Creates the window (double-buffered RGBA with depth) and its OpenGL
// context on the calling thread. Returns false when no display can be opened.
bool ofSetupOpenGL(ofAppBaseWindow* window, int w, int h, int screenMode);
// Registers the exit handler, initialises the window, seeds the random
// source, runs setup and one update, then the frame loop (never returns while
// the window exists).
void ofRunApp(ofBaseApp* app);

ofBaseApp* ofGetAppPtr();
ofAppBaseWindow* ofGetWindowPtr();
// The window is going away: the framework no longer reaches it.
void ofForgetWindow();

int ofGetWidth();
int ofGetHeight();
int ofGetScreenWidth();
int ofGetScreenHeight();
// The widths of the window manager's frame around the canvas when it is not
// maximised.
void ofGetWindowFrameExtents(int& left, int& right, int& top, int& bottom);
int ofGetWindowPositionX();
int ofGetWindowPositionY();
void ofSetWindowPosition(int x, int y);
void ofSetWindowShape(int w, int h);
void ofSetWindowTitle(const std::string& title);
// The mouse cursor's shape over the canvas, a GLUT cursor number (0 the right
// arrow, 2 the information hand).
void ofSetCursor(int glutCursor);
void ofSetFrameRate(int rate);
float ofGetFrameRate();
int ofGetFrameNum();

// Replace the window's keyboard callback and add a visibility callback (no
// effect without a window). The modifier bits of the key being handled.
void ofSetKeyboardCallback(void (*fn)(unsigned char key, int x, int y));
void ofSetVisibilityCallback(void (*fn)(int state));
int ofGetKeyModifiers();

// ---- frames and process exit ----------------------------------------------
// A frame (input, update, draw) runs between ofEnterFrame and ofLeaveFrame.
// Once the process exit has begun on another thread, ofEnterFrame refuses and
// the exit handler waits for the frame in progress before the application
// frees anything.
bool ofEnterFrame();
void ofLeaveFrame();
bool ofExiting();
// The exit handler registered with the run-time library by ofRunApp.
void ofExitCallback();
// Makes app the running application and the calling thread its loop thread
// (ofRunApp does this; tests use it to drive frames themselves).
void ofBindLoop(ofBaseApp* app);
