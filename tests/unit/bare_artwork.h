// Gives a headless engine an artwork, its half-size preview and its
// accumulation buffers directly, without the artwork lifecycle and the undo
// ring: what the painting tests and the painting benchmark start from.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "core/corvelApp.h"

inline void attachBareArtwork(corvelApp& app, int w, int h, bool alpha = false) {
    app.artworkImage.allocate(w, h, alpha ? OF_IMAGE_COLOR_ALPHA : OF_IMAGE_COLOR);
    app.artworkWidth = w;
    app.artworkHeight = h;
    app.artworkPixels = app.artworkImage.getPixels();
    app.previewImage.allocate(w / 2 > 0 ? w / 2 : 1, h / 2 > 0 ? h / 2 : 1, OF_IMAGE_COLOR);
    app.previewWidth = w / 2;
    app.previewHeight = h / 2;
    app.previewPixelCount = (w / 2) * (h / 2);
    app.previewPixels = app.previewImage.getPixels();
    const std::size_t n = std::size_t(w) * h;
    app.accumR = static_cast<int*>(std::calloc(n, sizeof(int)));
    app.accumG = static_cast<int*>(std::calloc(n, sizeof(int)));
    app.accumB = static_cast<int*>(std::calloc(n, sizeof(int)));
}

inline void freeBareArtwork(corvelApp& app) {
    std::free(app.accumR);
    std::free(app.accumG);
    std::free(app.accumB);
    app.accumR = app.accumG = app.accumB = nullptr;
}
