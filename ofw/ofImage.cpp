/*
 * Keeps an image's pixels as a calloc'd, tightly packed, top-down R, G, B(, A) record and converts
 * it to and from FreeImage bitmaps for loading, saving, resizing and encoding. Most pixel
 * replacements go through takePixels, which moves the new record in, copies its size and type into
 * the public mirror fields and marks the texture stale. update, updateRegion and draw then push
 * the pixels to the ofTexture, and draw first uploads the whole image while the stale flag is set.
 * Each bitmap the methods here create is freed with FreeImage_Unload before they return;
 * makeFreeImageBitmap and getBmpFromPixels hand theirs to the caller.
 */
#include "ofw/ofImage.h"

#include <FreeImage.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "ofw/ofFreeImage.h"
#include "ofw/ofUtils.h"
#include "platform/SafeFile.h"

namespace {

// Bytes a pixel for each type; OF_IMAGE_UNDEFINED or any other value gives 0, which makePixels and
// setImageType treat as invalid.
int channelsOf(ofImageType t) {
    switch (t) {
        case OF_IMAGE_GRAYSCALE: return 1;
        case OF_IMAGE_COLOR: return 3;
        case OF_IMAGE_COLOR_ALPHA: return 4;
        default: return 0;
    }
}

// Inverse of channelsOf; any count other than 1, 3 or 4 gives OF_IMAGE_UNDEFINED, although
// makePixels still marks such a record allocated.
ofImageType typeForChannels(int channels) {
    switch (channels) {
        case 1: return OF_IMAGE_GRAYSCALE;
        case 3: return OF_IMAGE_COLOR;
        case 4: return OF_IMAGE_COLOR_ALPHA;
        default: return OF_IMAGE_UNDEFINED;
    }
}

// Total RAM as page count times page size; if either sysconf query fails it returns UINT64_MAX, so
// the size check in makePixels then refuses nothing on this account.
std::uint64_t physicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return UINT64_MAX;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

// Zero-filled pixel record of w by h with `channels` bytes a pixel, or an
// unallocated one when the size is invalid or the memory cannot be had. A
// buffer larger than the machine's physical memory is refused up front: such
// a request cannot be served and some allocators abort instead of failing.
ofPixels makePixels(int w, int h, int channels) {
    ofPixels pix;
    if (w <= 0 || h <= 0 || channels <= 0) return pix;
    // Worked in 64 bits so that, e.g., 100000 x 100000 x 4 = 40000000000 bytes does not wrap an
    // int; the SIZE_MAX test matters where size_t is 32 bits.
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * static_cast<std::uint64_t>(channels);
    if (bytes > physicalMemory() || bytes > SIZE_MAX) return pix;
    // calloc: large zeroed blocks come straight from fresh pages.
    auto* data = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(bytes), 1));
    // calloc failure returns the empty record instead of throwing, which is why allocate never
    // throws.
    if (data == nullptr) return pix;
    // The record now owns the block; ofPixelsFree releases it with free, matching calloc.
    pix.pixels.reset(data);
    pix.width = w;
    pix.height = h;
    pix.bytesPerPixel = channels;
    pix.bitsPerPixel = channels * 8;
    pix.imageType = typeForChannels(channels);
    pix.bAllocated = true;
    return pix;
}

// No row padding, so this is width x height x bytesPerPixel, e.g. 640 x 480 x 3 = 921600.
std::size_t byteCount(const ofPixels& pix) {
    return static_cast<std::size_t>(pix.width) * static_cast<std::size_t>(pix.height) *
           static_cast<std::size_t>(pix.bytesPerPixel);
}

// Bitmap of the pixels, rows flipped to the library's bottom-up order. With
// `swapRedBlue` the R, G, B(, A) pixels become the library's B, G, R(, A);
// without it the bytes are copied as they are.
FIBITMAP* bitmapFromPixels(const ofPixels& pix, bool swapRedBlue) {
    if (!pix.bAllocated || !pix.pixels) return nullptr;
    ofEnsureFreeImage();
    const int n = pix.bytesPerPixel;
    // FreeImage pads each scan line, so rows are copied one by one below rather than as one block.
    FIBITMAP* dib = FreeImage_Allocate(pix.width, pix.height, pix.bitsPerPixel, FI_RGBA_RED_MASK,
                                       FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (dib == nullptr) return nullptr;
    // An 8-bit bitmap reads its bytes through the palette; a grey ramp with entry i set to (i, i,
    // i) makes each byte show as that grey level.
    if (n == 1) {
        RGBQUAD* palette = FreeImage_GetPalette(dib);
        for (int i = 0; i < 256; ++i) {
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
            palette[i].rgbReserved = 0;
        }
    }
    const std::size_t rowBytes = static_cast<std::size_t>(pix.width) * n;
    for (int y = 0; y < pix.height; ++y) {
        const unsigned char* src = pix.pixels.get() + static_cast<std::size_t>(y) * rowBytes;
        BYTE* dst = FreeImage_GetScanLine(dib, pix.height - 1 - y);
        // Grey has one byte a pixel, so there is nothing to reorder.
        if (n == 1 || !swapRedBlue) {
            std::memcpy(dst, src, rowBytes);
            continue;
        }
        // The FI_RGBA_* constants give each channel's byte position in the library's pixel layout.
        for (int x = 0; x < pix.width; ++x, src += n, dst += n) {
            dst[FI_RGBA_RED] = src[0];
            dst[FI_RGBA_GREEN] = src[1];
            dst[FI_RGBA_BLUE] = src[2];
            if (n == 4) dst[FI_RGBA_ALPHA] = src[3];
        }
    }
    return dib;
}

// Pixel record (top-down R, G, B(, A)) of a standard bitmap.
ofPixels pixelsFromBitmap(FIBITMAP* dib) {
    const int w = static_cast<int>(FreeImage_GetWidth(dib));
    const int h = static_cast<int>(FreeImage_GetHeight(dib));
    // 8, 24 and 32 bits give 1, 3 and 4 channels; the bitmap must already hold 8 bits a channel.
    const int n = static_cast<int>(FreeImage_GetBPP(dib) / 8);
    ofPixels pix = makePixels(w, h, n);
    if (!pix.bAllocated) return pix;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * n;
    for (int y = 0; y < h; ++y) {
        // The same height-1-y flip as in bitmapFromPixels restores top-row-first order.
        ofBitmapRowToPixels(FreeImage_GetScanLine(dib, h - 1 - y),
                            pix.pixels.get() + static_cast<std::size_t>(y) * rowBytes, w, n);
    }
    return pix;
}

FREE_IMAGE_FORMAT formatForPath(const std::string& path) {
    // FreeImage_GetFileType looks at an existing file's header; for a file not yet written only
    // the extension decides, e.g. "out.png" gives FIF_PNG.
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(path.c_str());
    return fif;
}

// Replaces `dib` by `converted` (freeing `dib`) unless the conversion failed.
bool replaceBitmap(FIBITMAP*& dib, FIBITMAP* converted) {
    // On failure the original bitmap is kept and stays the caller's to free.
    if (converted == nullptr) return false;
    // A conversion may hand back the same bitmap; freeing it then would leave dib dangling.
    if (converted != dib) FreeImage_Unload(dib);
    dib = converted;
    return true;
}

}  // namespace

ofImage::ofImage() {
    ofEnsureFreeImage();
}

ofImage::~ofImage() = default;

// tex is default-constructed rather than copied (ofTexture copies start empty) and textureStale
// starts true, so the copy's first draw uploads its own texture.
ofImage::ofImage(const ofImage& other) : bUseTexture(other.bUseTexture) {
    ofEnsureFreeImage();
    clone(other);
}

ofImage& ofImage::operator=(const ofImage& other) {
    if (this != &other) {
        bUseTexture = other.bUseTexture;
        // Turning textures off drops the GL texture, as setUseTexture(false) does; the texture is
        // never taken from other.
        if (!bUseTexture) tex.clear();
        clone(other);
    }
    return *this;
}

// Must follow every change of myPixels so callers that read width, height, bpp or type directly
// see the current record.
void ofImage::syncFields() {
    width = myPixels.width;
    height = myPixels.height;
    bpp = myPixels.bitsPerPixel;
    type = myPixels.imageType;
}

void ofImage::takePixels(ofPixels&& pix) {
    // The move assignment frees the old pixels.
    myPixels = std::move(pix);
    syncFields();
    // The next draw in a GL context uploads the whole image because of this flag.
    textureStale = true;
}

bool ofImage::tryAllocate(int w, int h, ofImageType newType) {
    // Freeing first halves peak memory when one large image replaces another; if the new
    // allocation fails the image ends unallocated, not as it was.
    myPixels = ofPixels();  // give the old pixels back before asking for new ones
    takePixels(makePixels(w, h, channelsOf(newType)));
    return myPixels.bAllocated;
}

void ofImage::allocate(int w, int h, ofImageType newType) {
    tryAllocate(w, h, newType);
}

void ofImage::clear() {
    takePixels(ofPixels());
    tex.clear();
}

void ofImage::clone(const ofImage& other) {
    if (this == &other) return;
    // An unallocated source leaves this image unallocated too, freeing its pixels.
    if (!other.myPixels.bAllocated) {
        takePixels(ofPixels());
        return;
    }
    const ofPixels& from = other.myPixels;
    if (myPixels.bAllocated && myPixels.width == from.width && myPixels.height == from.height &&
        myPixels.bytesPerPixel == from.bytesPerPixel) {
        // Pixels of the same size and kind are copied over the ones this
        // image has: no new memory to ask for and to fault in page by page.
        std::memcpy(myPixels.pixels.get(), from.pixels.get(), byteCount(from));
        myPixels.imageType = from.imageType;
        syncFields();
        textureStale = true;
        return;
    }
    // If this allocation fails, copy is empty and takePixels leaves the image unallocated.
    ofPixels copy = makePixels(other.myPixels.width, other.myPixels.height, other.myPixels.bytesPerPixel);
    if (copy.bAllocated) std::memcpy(copy.pixels.get(), other.myPixels.pixels.get(), byteCount(copy));
    takePixels(std::move(copy));
}

bool ofImage::loadImage(const std::string& fileName) {
    ofEnsureFreeImage();
    const std::string path = ofToDataPath(fileName);
    const FREE_IMAGE_FORMAT fif = formatForPath(path);
    // Unknown or unreadable formats fail before FreeImage_Load, leaving the image untouched.
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) return false;

    FIBITMAP* dib = FreeImage_Load(fif, path.c_str(), 0);
    if (dib == nullptr) return false;
    // ofStandardBitmap's result replaces the loaded bitmap only when it is a different, non-null
    // one; a null result fails the load.
    bool ok = replaceBitmap(dib, ofStandardBitmap(dib));
    if (ok) {
        ofPixels pix = pixelsFromBitmap(dib);
        ok = pix.bAllocated;
        // Pixels are swapped in only once the new record is complete, so each failure path leaves
        // the image as it was.
        if (ok) takePixels(std::move(pix));
    }
    FreeImage_Unload(dib);
    return ok;
}

bool ofImage::saveImage(const std::string& fileName) {
    std::vector<unsigned char> bytes;
    // Encoding happens fully in memory first; when it fails the file is never touched.
    return encodeImage(fileName, bytes) && plat::ReplaceFile(ofToDataPath(fileName), bytes.data(), bytes.size());
}

bool ofImage::encodeImage(const std::string& fileName, std::vector<unsigned char>& bytes) const {
    bytes.clear();
    if (!myPixels.bAllocated) return false;
    ofEnsureFreeImage();
    // Nothing is written here, though formatForPath reads an existing file's header to pick the
    // format.
    const std::string path = ofToDataPath(fileName);
    const FREE_IMAGE_FORMAT fif = formatForPath(path);
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(fif)) return false;

    // The bitmap holds 8, 24 or 32 bits a pixel in the library's B, G, R(, A) order.
    FIBITMAP* dib = makeFreeImageBitmap();
    if (dib == nullptr) return false;
    const int bits = static_cast<int>(FreeImage_GetBPP(dib));
    bool ok = true;
    // JPEG's 32-bit road is CMYK: colour with alpha goes as plain colour.
    if ((fif == FIF_JPEG && bits == 32) || !FreeImage_FIFSupportsExportBPP(fif, bits)) {
        // A depth the format cannot export is retried at 24 bits, e.g. a 32-bit image to JPEG
        // loses its alpha.
        ok = replaceBitmap(dib, FreeImage_ConvertTo24Bits(dib));
        if (ok && !FreeImage_FIFSupportsExportBPP(fif, 24))  // palette-only formats
            ok = replaceBitmap(dib, FreeImage_ColorQuantize(dib, FIQ_WUQUANT));
    }
    // Flags 0 asks for the format's default save settings.
    ok = ok && encodeBitmap(dib, fif, 0, bytes);
    FreeImage_Unload(dib);
    return ok;
}

bool ofImage::encodeBitmap(FIBITMAP* dib, int format, int flags, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (dib == nullptr) return false;
    ofEnsureFreeImage();
    FIMEMORY* encoded = FreeImage_OpenMemory();
    if (encoded == nullptr) return false;
    bool ok = FreeImage_SaveToMemory(static_cast<FREE_IMAGE_FORMAT>(format), dib, encoded, flags) != FALSE;
    BYTE* data = nullptr;
    DWORD size = 0;
    // AcquireMemory lends a pointer into the stream's own buffer, valid only until CloseMemory, so
    // the bytes are copied first; an empty result counts as failure.
    ok = ok && FreeImage_AcquireMemory(encoded, &data, &size) && size > 0;
    if (ok) {
        // Copying a large encoding can throw bad_alloc; catching it returns false and still
        // reaches CloseMemory.
        try {
            bytes.assign(data, data + size);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    FreeImage_CloseMemory(encoded);
    if (!ok) bytes.clear();
    return ok;
}

void ofImage::setImageType(ofImageType newType) {
    const int to = channelsOf(newType);
    const int from = myPixels.bytesPerPixel;
    // An equal channel count or an undefined target leaves the pixels unchanged.
    if (!myPixels.bAllocated || to == 0 || to == from) return;

    // A fresh buffer is filled; if it cannot be allocated the old pixels stay.
    ofPixels out = makePixels(myPixels.width, myPixels.height, to);
    if (!out.bAllocated) return;
    const std::size_t count = static_cast<std::size_t>(myPixels.width) * myPixels.height;
    const unsigned char* s = myPixels.pixels.get();
    unsigned char* d = out.pixels.get();
    for (std::size_t i = 0; i < count; ++i, s += from, d += to) {
        // Grey from colour: white (255, 255, 255) stays 255 and pure red gives 54; any alpha is
        // dropped.
        if (to == 1) {
            // Rec. 709 luma in fixed point (weights sum to 65536), rounded.
            d[0] = static_cast<unsigned char>((13933u * s[0] + 46871u * s[1] + 4732u * s[2] + 32768u) >> 16);
            continue;
        }
        if (from == 1) {
            // Grey to colour copies the level into all three channels.
            d[0] = d[1] = d[2] = s[0];
        } else {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
        // An added alpha is opaque 255; an existing one is kept.
        if (to == 4) d[3] = from == 4 ? s[3] : 255;
    }
    takePixels(std::move(out));
}

void ofImage::resize(int w, int h) {
    if (!myPixels.bAllocated || w <= 0 || h <= 0) return;
    // The same size is a no-op and does not mark the texture stale.
    if (w == myPixels.width && h == myPixels.height) return;
    FIBITMAP* dib = makeFreeImageBitmap();
    if (dib == nullptr) return;
    // FreeImage_Rescale returns a new bitmap and leaves its source, so both are freed below.
    FIBITMAP* scaled = FreeImage_Rescale(dib, w, h, FILTER_BICUBIC);
    FreeImage_Unload(dib);
    if (scaled == nullptr) return;
    ofPixels pix = pixelsFromBitmap(scaled);
    FreeImage_Unload(scaled);
    // On failure the old pixels stay.
    if (pix.bAllocated) takePixels(std::move(pix));
}

void ofImage::setPixelRecord(ofPixels&& pix) {
    takePixels(std::move(pix));
}

unsigned char* ofImage::getPixels() {
    return myPixels.pixels.get();
}

const unsigned char* ofImage::getPixels() const {
    return myPixels.pixels.get();
}

void ofImage::setUseTexture(bool use) {
    bUseTexture = use;
    if (!use) tex.clear();
}

void ofImage::update() {
    if (!bUseTexture || !myPixels.bAllocated) return;
    // Without a context nothing reaches a texture: the next draw in one uploads.
    if (ofTexture::hasCurrentContext()) textureStale = false;
    // loadData counts the request even without a context, so headless runs still see each update.
    tex.loadData(myPixels.pixels.get(), myPixels.width, myPixels.height, myPixels.bytesPerPixel);
}

void ofImage::updateRegion(int x, int y, int w, int h) {
    if (!bUseTexture || !myPixels.bAllocated) return;
    // While a whole replacement is pending, a region upload would leave the rest of the texture
    // outdated, so the whole image goes up instead.
    if (textureStale && ofTexture::hasCurrentContext()) {
        update();
        return;
    }
    tex.loadRegion(myPixels.pixels.get(), myPixels.width, myPixels.height, myPixels.bytesPerPixel, x, y,
                   w, h);
}

void ofImage::draw(float x, float y) {
    // Draws at the image's own size from the mirrored fields.
    draw(x, y, static_cast<float>(width), static_cast<float>(height));
}

void ofImage::draw(float x, float y, float w, float h) {
    // Without a context textureStale stays set, so the first draw inside one uploads.
    if (!bUseTexture || !myPixels.bAllocated || !ofTexture::hasCurrentContext()) return;
    if (textureStale) update();
    tex.draw(x, y, w, h);
}

FIBITMAP* ofImage::makeFreeImageBitmap() const {
    // The record is R, G, B while the library's layout is B, G, R, hence the swap.
    return bitmapFromPixels(myPixels, true);
}

FIBITMAP* ofImage::getBmpFromPixels(const ofPixels& pix) {
    // No swap: for callers whose pixels are already in the library's byte order.
    return bitmapFromPixels(pix, false);
}
