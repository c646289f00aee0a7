// Immediate drawing calls of the canvas framework (OpenGL, window pixels,
// origin at the top left). Without a current OpenGL context they do nothing.
#pragma once

void ofBackground(int r, int g, int b);
// The background colour the loop clears each frame to (0..255 each).
void ofGetBackground(int& r, int& g, int& b);
void ofSetColor(int r, int g, int b, int a = 255);
void ofSetColor(int grey);
void ofFill();
void ofNoFill();
void ofRect(float x, float y, float w, float h);
void ofLine(float x1, float y1, float x2, float y2);
void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0);
void ofScale(float x, float y, float z = 1);
// A shape of contours, drawn at ofEndShape; each contour is drawn in the
// colour set before its first vertex.
void ofBeginShape();
void ofVertex(float x, float y);
void ofNextContour(bool close = false);
void ofEndShape(bool close = false);
// Largest texture side of the current OpenGL context, 0 without one.
int ofGetMaxTextureSize();
bool ofHasGLContext();
