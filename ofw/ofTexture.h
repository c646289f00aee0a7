#pragma once

// One OpenGL texture holding a copy of an image's pixels.
//
// Every call is safe without a current GL context: it then does no GL work.
// Upload requests are counted either way, so headless tests can check how
// often the engine asks for a texture refresh. The GL texture object is made
// lazily, on the thread whose context is current at the first upload, and
// belongs to that context.

#include <atomic>

class ofTexture {
public:
    ofTexture() = default;
    ~ofTexture();
    // A texture lives in one context and belongs to one image: copies start empty.
    ofTexture(const ofTexture&) {}
    ofTexture& operator=(const ofTexture&) { return *this; }

    // True while a GL texture object with uploaded contents exists.
    bool bAllocated() const { return texId != 0; }

    int getWidth() const { return texWidth; }
    int getHeight() const { return texHeight; }
    unsigned int getTextureId() const { return texId; }

    // Deletes the texture object (when its context is current; otherwise it
    // is only forgotten, since another context cannot delete it).
    void clear();

    // Uploads a whole image: tightly packed rows, top row first, with
    // `channels` bytes a pixel (1 grey, 3 RGB, 4 RGBA). Counted as a whole upload.
    void loadData(const unsigned char* data, int w, int h, int channels);

    // Uploads the rectangle (x, y, rw, rh) of a w by h image laid out as in
    // loadData. The rectangle is clipped to the image; an empty one does
    // nothing. With a context but no matching texture yet, the whole image is
    // uploaded instead (counted as a whole upload).
    void loadRegion(const unsigned char* data, int w, int h, int channels,
                    int x, int y, int rw, int rh);

    // Textured quad with its top-left corner at (x, y), stretched to w by h,
    // modulated by the current colour. Nothing without a context or texture.
    void draw(float x, float y, float w, float h) const;

    static bool hasCurrentContext();

    static long uploadCount() { return wholeUploads.load(); }
    static long regionUploadCount() { return regionUploads.load(); }

private:
    bool sameContext() const;

    unsigned int texId = 0;
    int texWidth = 0;
    int texHeight = 0;
    int texChannels = 0;
    void* owner = nullptr;  // GLXContext the texture object was made in

    static std::atomic<long> wholeUploads;
    static std::atomic<long> regionUploads;
};
