// A headless engine with an artwork of its own for the painting and erasing
// tests: the images, the preview and the accumulation buffers are made here,
// so no file, preference or undo ring is involved.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/GlobalState.h"
#include "bare_artwork.h"
#include "core/corvelApp.h"

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobalState();
        app = std::make_unique<corvelApp>();
    }
    void TearDown() override {
        freeBuffers();
        app.reset();
        resetGlobalState();
    }

    // A w by h artwork (RGBA when alpha) filled with one colour, its
    // half-size preview and zeroed accumulation buffers.
    void makeArtwork(int w, int h, int r, int g, int b, bool alpha = false, int a = 255) {
        freeBuffers();
        f_alphaBCG = alpha ? 1 : 0;
        attachBareArtwork(*app, w, h, alpha);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) setPixel(x, y, r, g, b, a);
    }

    void freeBuffers() {
        if (app) freeBareArtwork(*app);
    }

    int bytes() const { return app->artworkImage.bpp / 8; }
    unsigned char* pixel(int x, int y) { return app->artworkPixels + (std::size_t(y) * app->artworkWidth + x) * bytes(); }
    void setPixel(int x, int y, int r, int g, int b, int a = 255) {
        unsigned char* p = pixel(x, y);
        p[0] = (unsigned char)r;
        p[1] = (unsigned char)g;
        p[2] = (unsigned char)b;
        if (bytes() == 4) p[3] = (unsigned char)a;
    }
    std::vector<int> rgb(int x, int y) {
        const unsigned char* p = pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    std::vector<int> rgba(int x, int y) {
        const unsigned char* p = pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    std::vector<int> previewRgb(int x, int y) {
        const unsigned char* p = app->previewPixels + (std::size_t(y) * app->previewWidth + x) * 3;
        return {p[0], p[1], p[2]};
    }
    std::vector<unsigned char> artworkBytes() {
        const std::size_t n = std::size_t(app->artworkWidth) * app->artworkHeight * bytes();
        return std::vector<unsigned char>(app->artworkPixels, app->artworkPixels + n);
    }
    bool accumulatorsClear() {
        const std::size_t n = std::size_t(app->artworkWidth) * app->artworkHeight;
        for (std::size_t i = 0; i < n; ++i)
            if (app->accumR[i] || app->accumG[i] || app->accumB[i]) return false;
        return true;
    }

    // Particle i keeps one place through all four history positions.
    void rest(int i, float x, float y) {
        app->particlePrev2X[i] = app->particlePrevX[i] = app->particleX[i] = app->particleNewX[i] = x;
        app->particlePrev2Y[i] = app->particlePrevY[i] = app->particleY[i] = app->particleNewY[i] = y;
    }
    // Every slot at rest far outside any artwork.
    void parkAll() {
        for (int i = 0; i < 300; ++i) rest(i, -5000.0f, -5000.0f);
    }

    // A brush that deposits colourScale 3 a splat at zoom 1 (Opacity 5),
    // in the basic colour (r, g, b), without fade.
    void plainBrush(int r, int g, int b) {
        f_opacityz = 5.0f;
        f_scalez = 1.0f;
        f_fadez = 0.0f;
        f_perpixelz = COLOR_MODE_BASIC;
        paletteBasicR = r;
        paletteBasicG = g;
        paletteBasicB = b;
        app->fadeLevel = app->fadeLevelFrame = 1.0f;
        app->paintState = 2;
    }

    std::unique_ptr<corvelApp> app;
};
