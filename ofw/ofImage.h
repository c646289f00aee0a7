#pragma once

// Image with pixels in memory and an optional OpenGL texture; files are read
// and written through FreeImage.
//
// Pixels are kept top row first, tightly packed (no row padding), channels in
// R, G, B(, A) order: 1 byte a pixel for grey, 3 for colour, 4 for colour with
// alpha. Texture calls need no GL context: without one they do nothing (but
// uploads are still counted, see uploadCount()).

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ofw/ofTexture.h"

struct FIBITMAP;

enum ofImageType {
    OF_IMAGE_GRAYSCALE = 0,
    OF_IMAGE_COLOR = 1,
    OF_IMAGE_COLOR_ALPHA = 2,
    OF_IMAGE_UNDEFINED = 3
};

struct ofPixelsFree {
    void operator()(unsigned char* p) const { std::free(p); }
};

// The pixel record of an image.
struct ofPixels {
    std::unique_ptr<unsigned char[], ofPixelsFree> pixels;  // null when not allocated
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;   // 8, 24 or 32
    int bytesPerPixel = 0;  // 1, 3 or 4
    ofImageType imageType = OF_IMAGE_UNDEFINED;
    bool bAllocated = false;
};

class ofImage {
public:
    ofImage();
    virtual ~ofImage();
    ofImage(const ofImage& other);             // deep copy of the pixels
    ofImage& operator=(const ofImage& other);  // deep copy of the pixels

    // New zero-filled pixels of w by h. When the memory cannot be had (or the
    // size or type is invalid) the image is left unallocated; it never throws.
    void allocate(int w, int h, ofImageType type);
    bool tryAllocate(int w, int h, ofImageType type);  // the same, reporting success
    void clear();                                      // frees the pixels and the texture
    // Deep copy of other's pixels; this image keeps its own texture setting.
    // Left unallocated when the memory cannot be had.
    void clone(const ofImage& other);

    // Any format FreeImage reads. The path goes through ofToDataPath. Grey
    // files stay grey (OF_IMAGE_GRAYSCALE), palette images become colour,
    // 16-bit channels become 8-bit, an alpha channel gives OF_IMAGE_COLOR_ALPHA.
    // On failure the image is left as it was and false is returned.
    bool loadImage(const std::string& fileName);

    // The format is that of the existing file's content, else the one the
    // extension names (png, tga, tif/tiff, bmp, jpg/jpeg, ...), written with
    // the library's default settings; colour with alpha is written without
    // alpha to formats that cannot hold it (JPEG). The file is replaced
    // whole or not at all (plat::ReplaceFile). Returns success.
    bool saveImage(const std::string& fileName);
    // The bytes saveImage would write to `fileName`, encoded in memory; the
    // format is chosen the same way. False (and `bytes` empty) when the
    // format is unknown or cannot be written, or the encoder fails.
    bool encodeImage(const std::string& fileName, std::vector<unsigned char>& bytes) const;

    // Converts the pixels: grey <-> colour <-> colour with alpha (an added
    // alpha is 255, colour to grey uses Rec. 709 luma). Nothing when
    // unallocated, for OF_IMAGE_UNDEFINED, or when memory runs out.
    void setImageType(ofImageType newType);

    // Rescales the pixels to w by h (bicubic). Nothing on failure.
    void resize(int w, int h);

    // Takes `pix` as the image's pixels (the old ones are freed); the
    // texture takes them at the next update().
    void setPixelRecord(ofPixels&& pix);

    unsigned char* getPixels();  // null when unallocated
    const unsigned char* getPixels() const;
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool isAllocated() const { return myPixels.bAllocated; }

    void setUseTexture(bool use);  // off frees the texture
    bool isUsingTexture() const { return bUseTexture; }
    ofTexture& getTextureReference() { return tex; }

    // Uploads all pixels to the texture.
    void update();
    // Uploads only the rectangle (x, y, w, h) of the pixels; the whole image
    // when no texture exists yet.
    void updateRegion(int x, int y, int w, int h);

    // Draws the texture with its top-left corner at (x, y), at the image's
    // size or stretched to w by h. The whole texture is uploaded first when
    // the pixels were replaced (load, clone, resize, type change, allocation)
    // since the last upload in a GL context; changes made through getPixels()
    // reach the texture only through update() or updateRegion().
    void draw(float x, float y);
    void draw(float x, float y, float w, float h);

    // A new FreeImage bitmap of the pixels, in the library's layout (B, G, R(, A)
    // bytes, bottom row first, padded rows). Null when unallocated or out of
    // memory. The caller frees it with FreeImage_Unload.
    FIBITMAP* makeFreeImageBitmap() const;

    // Whole and region texture uploads requested so far, over all images.
    static long uploadCount() { return ofTexture::uploadCount(); }
    static long regionUploadCount() { return ofTexture::regionUploadCount(); }

    // Mirrors of the pixel record, for callers that read them directly.
    int width = 0;
    int height = 0;
    int bpp = 0;  // bits per pixel: 8, 24 or 32; 0 when unallocated
    ofImageType type = OF_IMAGE_UNDEFINED;

protected:
    // A FreeImage bitmap of `pix` with the channel bytes copied as they are
    // (no red/blue swap): callers that hand the library pixels already in its
    // B, G, R order use this. Rows are flipped and padded as the library
    // expects. Null when unallocated or out of memory; the caller frees it.
    static FIBITMAP* getBmpFromPixels(const ofPixels& pix);
    // Encodes `dib` in memory as the FreeImage format `format` with the
    // library's save `flags`. False (and `bytes` empty) on any failure.
    static bool encodeBitmap(FIBITMAP* dib, int format, int flags, std::vector<unsigned char>& bytes);

    ofPixels myPixels;
    ofTexture tex;
    bool bUseTexture = true;

private:
    void syncFields();
    void takePixels(ofPixels&& pix);
    bool textureStale = true;
};
