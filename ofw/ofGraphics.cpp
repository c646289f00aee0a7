/*
 * Keeps the drawing state (background, fill mode, current colour) and a buffered shape, and issues
 * immediate-mode OpenGL only while a GLX context is current. Shape calls gather vertices into
 * contours, each stamped with the colour in force at its first vertex; ofEndShape draws them all,
 * restores the current colour and empties the buffer.
 */
#include "ofw/ofGraphics.h"

#include <vector>

#include <GL/gl.h>
#include <GL/glx.h>

namespace {
// Only stored and reported here; these values clear nothing by themselves.
int gBgR = 200, gBgG = 200, gBgB = 200;
bool gFill = true;
// The colour last set (drawn shapes take it per contour).
unsigned char gColour[4] = {255, 255, 255, 255};
// The current shape: outlines of its contours, each with the colour in force
// when its first vertex was given.
struct Contour {
    std::vector<float> xy;
    unsigned char rgba[4];
};
std::vector<Contour> gContours;

Contour newContour() {
    Contour c;
    for (int i = 0; i < 4; ++i) c.rgba[i] = gColour[i];
    return c;
}
}  // namespace

bool ofHasGLContext() { return glXGetCurrentContext() != nullptr; }

void ofBackground(int r, int g, int b) {
    gBgR = r;
    gBgG = g;
    gBgB = b;
}

void ofGetBackground(int& r, int& g, int& b) {
    r = gBgR;
    g = gBgG;
    b = gBgB;
}

void ofSetColor(int r, int g, int b, int a) {
    gColour[0] = (unsigned char)r;
    gColour[1] = (unsigned char)g;
    gColour[2] = (unsigned char)b;
    gColour[3] = (unsigned char)a;
    // The colour is recorded even without a context, so shapes built later still take it.
    if (ofHasGLContext()) glColor4ub(GLubyte(r), GLubyte(g), GLubyte(b), GLubyte(a));
}

void ofSetColor(int grey) { ofSetColor(grey, grey, grey); }

void ofFill() { gFill = true; }
void ofNoFill() { gFill = false; }

void ofRect(float x, float y, float w, float h) {
    if (!ofHasGLContext()) return;
    if (gFill) {
        glBegin(GL_QUADS);
    } else {
        // Outlines through pixel centres, so a one-pixel line covers whole pixels.
        x += 0.5f;
        y += 0.5f;
        w -= 1.0f;
        h -= 1.0f;
        glBegin(GL_LINE_LOOP);
    }
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
}

void ofLine(float x1, float y1, float x2, float y2) {
    if (!ofHasGLContext()) return;
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

void ofPushMatrix() {
    if (ofHasGLContext()) glPushMatrix();
}
void ofPopMatrix() {
    if (ofHasGLContext()) glPopMatrix();
}
void ofTranslate(float x, float y, float z) {
    if (ofHasGLContext()) glTranslatef(x, y, z);
}
void ofScale(float x, float y, float z) {
    if (ofHasGLContext()) glScalef(x, y, z);
}

void ofBeginShape() {
    gContours.clear();
    gContours.push_back(newContour());
}

void ofVertex(float x, float y) {
    if (gContours.empty()) gContours.push_back(newContour());
    Contour& c = gContours.back();
    // A still-empty contour is restamped, so a colour set after ofNextContour but before its first
    // vertex applies.
    if (c.xy.empty()) c = newContour();
    c.xy.push_back(x);
    c.xy.push_back(y);
}

void ofNextContour(bool close) { gContours.push_back(newContour()); }

void ofEndShape(bool close) {
    if (ofHasGLContext()) {
        // Contours are drawn as outlines; filled shapes are drawn as polygons.
        for (const auto& c : gContours) {
            // Fewer than four floats means fewer than two points, which draws nothing useful.
            if (c.xy.size() < 4) continue;
            glColor4ub(c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
            // Fill mode wins: close only chooses between loop and strip for outlines.
            glBegin(gFill ? GL_POLYGON : (close ? GL_LINE_LOOP : GL_LINE_STRIP));
            for (size_t i = 0; i + 1 < c.xy.size(); i += 2) glVertex2f(c.xy[i], c.xy[i + 1]);
            glEnd();
        }
        // Each contour changed OpenGL's colour; this puts back the last colour set.
        glColor4ub(gColour[0], gColour[1], gColour[2], gColour[3]);
    }
    gContours.clear();
}

int ofGetMaxTextureSize() {
    if (!ofHasGLContext()) return 0;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}
