// The canvas picture: the artwork or its half-size preview at the zoom level
// and pan, the border, the brush and eraser cursors, and the zoom change.
#include <algorithm>
#include <cmath>

#include "core/corvelApp.h"
#include "ofw/ofAppRunner.h"
#include "ofw/ofGraphics.h"


namespace {

// Sum of the colour bytes above which a pixel counts as light.
constexpr int kLightPixel = 500;
// Background colour sum above which the border is drawn dark.
constexpr int kLightBackground = 379;

bool previewInUse() { return f_preview == 1 || f_autoPreview == 1; }

}  // namespace

int corvelApp::cursorGrey(float x, float y) const {
    const int w = artworkImage.getWidth(), h = artworkImage.getHeight();
    const unsigned char* pix = artworkImage.getPixels();
    if (!pix || !(x > 0 && x < w && y > 0 && y < h)) return 255;
    const int bytes = artworkImage.bpp / 8;
    if (bytes < 3) return 255;
    const unsigned char* p = pix + (size_t(int(y)) * w + size_t(int(x))) * bytes;
    return p[0] + p[1] + p[2] > kLightPixel ? 0 : 255;
}

int corvelApp::borderGrey(int r, int g, int b) { return r + g + b > kLightBackground ? 70 : 185; }

void corvelApp::eraserOutline(float cx, float cy, float eraserSize, std::vector<float>& xs,
                              std::vector<float>& ys) {
    xs.clear();
    ys.clear();
    const float r = eraserSize - 0.2f * eraserSize;
    xs.push_back(cx + r);
    ys.push_back(cy);
    // Just over one full turn, in steps held in a float.
    for (float a = 0; a <= 6.333185307179586; a += 0.031415f) {
        xs.push_back(cx + r * std::cos(a));
        ys.push_back(cy + r * std::sin(a));
    }
}

void corvelApp::draw() {
    const float s = f_scalez;
    ofScale(s, s, s);
    ofNoFill();

    // The picture.
    const float w = float(artworkWidth), h = float(artworkHeight);
    ofSetColor(255, 255, 255);
    if (previewInUse()) previewImage.draw(panX, panY, w, h);
    else artworkImage.draw(panX, panY);

    // One-pixel border just outside the picture.
    const int grey = borderGrey(f_bcgR, f_bcgG, f_bcgB);
    ofSetColor(grey, grey, grey);
    ofBeginShape();
    ofVertex(panX - 0.25f, panY - 0.25f);
    ofVertex(panX - 0.25f + w + 0.5f, panY - 0.25f);
    ofVertex(panX - 0.25f + w + 0.5f, panY - 0.25f + h + 0.5f);
    ofVertex(panX - 0.25f, panY - 0.25f + h + 0.5f);
    ofEndShape(true);

    // Brush cursor: a one-pixel dash where each painted particle's path of
    // the last frame ended.
    if (f_painterz && f_showCursor) {
        const int n = std::min<int>(f_PartNum, maxParticles);
        ofBeginShape();
        for (int i = 1; i < n; ++i) {
            const float x = particlePrevX[i], y = particlePrevY[i];
            const int g = cursorGrey(x, y);
            ofSetColor(g, g, g);
            ofVertex(x + panX, y + panY);
            ofVertex(x + panX + 1, y + panY);
            ofNextContour(false);
        }
        ofEndShape(false);
    }

    // A zoom change takes effect from the next frame's picture on. The flag is
    // taken before the change is applied, so a zoom command that arrives
    // meanwhile is applied on the next frame.
    if (takeFlag(f_centerTexture)) centerTexture();

    // Eraser cursor: a circle of 0.8 times the eraser radius.
    if (f_eraserz && f_showCursor) {
        std::vector<float> xs, ys;
        const float cx = cursorX - panX, cy = cursorY - panY;
        eraserOutline(cx, cy, f_eraserzSize, xs, ys);
        ofBeginShape();
        for (size_t i = 1; i < xs.size(); ++i) {
            const int g = cursorGrey(xs[i], ys[i]);
            ofSetColor(g, g, g);
            ofVertex(xs[i - 1] + panX, ys[i - 1] + panY);
            ofVertex(xs[i] + panX, ys[i] + panY);
            ofNextContour(false);
        }
        ofEndShape(false);
    }
    ofSetColor(255, 255, 255);
}

void corvelApp::clampPan(int W, int H) {
    const float s = f_scalez;
    const float iw = float(artworkImage.getWidth()), ih = float(artworkImage.getHeight());
    auto clamp = [s](float& pan, int size, float extent) {
        const float left = s * pan;
        const float right = s * pan + s * extent;
        if (left > 0.75f * size) pan = 0.75f * size / s;
        else if (right < 0.25f * size) pan = (0.25f * size - s * extent) / s;
    };
    clamp(panX, W, iw);
    clamp(panY, H, ih);
}

void corvelApp::centerTexture() {
    const float s0 = f_scalez;
    int level = f_scalezRangePos;
    if (level < 0) level = 0;
    if (level > 9) level = 9;
    const float s = zoomLevels[level];
    f_scalez = s;
    setWindowName(readPath(f_saveFile));

    f_autoPreview = s < 0.6f ? 1 : 0;

    // Crossing 60 %: the picture shown changes between artwork and preview;
    // the one now shown was not kept on its texture meanwhile.
    if (!f_presetPreview && !f_preview) {
        if (s0 > 0.6f && s < 0.6f) {
            showColorRecalc();
            previewImage.update();
        } else if (s0 < 0.6f && s > 0.6f) {
            artworkImage.update();
        }
    }

    const int W = ofGetWidth(), H = ofGetHeight();
    const float iw = float(artworkImage.getWidth()), ih = float(artworkImage.getHeight());
    if (W / 2.5 >= iw * s && H / 2.5 >= ih * s) {
        // Small on screen: centre it.
        panX = ((W / 2) - iw * s * 0.5f) / s;
        panY = ((H / 2) - ih * s * 0.5f) / s;
    } else if (s0 > 0) {
        // Keep the artwork point under the window centre where it is.
        const float cx = float(W / 2) / s0, cy = float(H / 2) / s0;
        panX = panX + cx * s0 / s - cx;
        panY = panY + cy * s0 / s - cy;
    }
    clampPan(W, H);
}

void corvelApp::showColorRecalc() {
    const unsigned char* a = artworkImage.getPixels();
    unsigned char* p = previewImage.getPixels();
    if (!a || !p) return;
    const int aw = artworkImage.getWidth(), ah = artworkImage.getHeight();
    const int ab = artworkImage.bpp / 8, pb = previewImage.bpp / 8;
    if (ab < 3 || pb < 3) return;
    // Only the part of the preview that has a full 2x2 block behind it.
    const int pw = std::min(previewImage.getWidth(), aw / 2);
    const int ph = std::min(previewImage.getHeight(), ah / 2);
    const int prow = previewImage.getWidth();
    for (int i = 0; i < ph; ++i) {
        const unsigned char* r0 = a + size_t(2 * i) * aw * ab;
        const unsigned char* r1 = r0 + size_t(aw) * ab;
        unsigned char* out = p + size_t(i) * prow * pb;
        for (int j = 0; j < pw; ++j) {
            const unsigned char* q0 = r0 + size_t(2 * j) * ab;
            const unsigned char* q1 = r1 + size_t(2 * j) * ab;
            for (int c = 0; c < 3; ++c) out[j * pb + c] = (unsigned char)((q0[c] + q0[ab + c] + q1[c] + q1[ab + c]) >> 2);
        }
    }
}
