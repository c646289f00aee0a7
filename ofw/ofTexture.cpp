/*
 * Wraps one GL texture object, created at the first upload in whatever GLX context is current and
 * tagged with that context so calls from another context leave it alone. loadData uploads a whole
 * image and records its size and channel count; loadRegion uses those to decide whether a
 * sub-image upload fits or a whole upload is needed; draw puts the texture on a quad. Both upload
 * paths restore the previous 2D binding and the client pixel-store state, and requests are counted
 * in two atomic counters even without a context.
 */
#include "ofw/ofTexture.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>

std::atomic<long> ofTexture::wholeUploads{0};
std::atomic<long> ofTexture::regionUploads{0};

namespace {

// Three channels and any unexpected count are sent as GL_RGB.
GLenum formatFor(int channels) {
    switch (channels) {
        case 1: return GL_LUMINANCE;
        case 4: return GL_RGBA;
        default: return GL_RGB;
    }
}

GLint internalFormatFor(int channels) {
    switch (channels) {
        case 1: return GL_LUMINANCE8;
        case 4: return GL_RGBA8;
        default: return GL_RGB8;
    }
}

}  // namespace

bool ofTexture::hasCurrentContext() {
    return glXGetCurrentContext() != nullptr;
}

bool ofTexture::sameContext() const {
    // texId names this texture only in the context that was current when it was created.
    return owner != nullptr && static_cast<void*>(glXGetCurrentContext()) == owner;
}

ofTexture::~ofTexture() {
    clear();
}

void ofTexture::clear() {
    // In another context texId may name some other texture, so the id is only forgotten.
    if (texId != 0 && sameContext()) {
        GLuint id = texId;
        glDeleteTextures(1, &id);
    }
    texId = 0;
    texWidth = texHeight = texChannels = 0;
    owner = nullptr;
}

void ofTexture::loadData(const unsigned char* data, int w, int h, int channels) {
    // Counted before any check, so calls with null data or no context still count as whole
    // uploads.
    ++wholeUploads;
    if (data == nullptr || w <= 0 || h <= 0 || !hasCurrentContext()) return;

    // A texture made in another context cannot be used here: start afresh.
    if (texId != 0 && !sameContext()) {
        // The old id is forgotten, not deleted, for the same reason as in clear.
        texId = 0;
        owner = nullptr;
    }
    while (glGetError() != GL_NO_ERROR) {
    }  // drop errors left by earlier calls so the check below is ours

    if (texId == 0) {
        GLuint id = 0;
        glGenTextures(1, &id);
        // A zero id means generation failed; texId stays 0 and the next upload retries.
        if (id == 0) return;
        texId = id;
        owner = glXGetCurrentContext();
    }

    GLint previous = 0;
    // The caller's bound texture is restored after the upload.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Nearest filtering keeps pixels sharp when the image is drawn enlarged.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Rows are tightly packed: a 3-channel row of width 5 is 15 bytes, which the default 4-byte
    // alignment would read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormatFor(channels), w, h, 0, formatFor(channels),
                 GL_UNSIGNED_BYTE, data);
    glPopClientAttrib();
    // Earlier errors were drained, so any error here comes from this upload.
    const bool ok = glGetError() == GL_NO_ERROR;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));

    if (!ok) {  // e.g. larger than the card's largest texture
        // clear deletes the failed object (its context is current) and zeroes the recorded size,
        // so the next upload starts afresh.
        clear();
        return;
    }
    texWidth = w;
    texHeight = h;
    texChannels = channels;
}

void ofTexture::loadRegion(const unsigned char* data, int w, int h, int channels, int x, int y,
                           int rw, int rh) {
    if (data == nullptr || w <= 0 || h <= 0) return;
    // Clip in 64 bits so that huge or negative requests cannot overflow.
    const long long x0 = std::max<long long>(x, 0);
    const long long y0 = std::max<long long>(y, 0);
    const long long x1 = std::min<long long>(static_cast<long long>(x) + rw, w);
    const long long y1 = std::min<long long>(static_cast<long long>(y) + rh, h);
    if (x1 <= x0 || y1 <= y0) return;

    // Counted as a region upload even though no GL work is possible.
    if (!hasCurrentContext()) {
        ++regionUploads;
        return;
    }
    // A missing texture, another context, or a changed size or channel count makes a sub-image
    // upload invalid, so the whole image goes up instead.
    if (texId == 0 || !sameContext() || texWidth != w || texHeight != h || texChannels != channels) {
        loadData(data, w, h, channels);
        return;
    }
    ++regionUploads;

    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texId);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With ROW_LENGTH w and the skips, GL reads the rectangle straight from the full image,
    // starting at byte (y0 * w + x0) * channels.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, static_cast<GLint>(x0));
    glPixelStorei(GL_UNPACK_SKIP_ROWS, static_cast<GLint>(y0));
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x0), static_cast<GLint>(y0),
                    static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0), formatFor(channels),
                    GL_UNSIGNED_BYTE, data);
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

void ofTexture::draw(float x, float y, float w, float h) const {
    if (texId == 0 || !sameContext()) return;

    // Enable and texture state are restored by the matching pop.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texId);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Row 0 of the pixels is the top row: texture t = 0 goes to the top edge.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x + w, y);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x + w, y + h);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x, y + h);
    glEnd();
    glPopAttrib();
}
