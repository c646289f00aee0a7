/*
 * Extends the framework image with JPEG encoding at a chosen quality: encodeJpg checks and encodes
 * into a byte buffer, and saveJpg hands that buffer to plat::ReplaceFile. Each image owns a log
 * writer made in its constructors and deleted in its destructor.
 */
#include "core/MyOfImage.h"

#include <FreeImage.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "core/files/Log.h"
#include "ofw/ofUtils.h"
#include "platform/SafeFile.h"

namespace {

// Swaps red and blue of every pixel in place (3 or 4 bytes a pixel).
void swapRedBlue(unsigned char* p, std::size_t count, int bytesPerPixel) {
    for (std::size_t i = 0; i < count; ++i, p += bytesPerPixel) std::swap(p[0], p[2]);
}

}  // namespace

MyOfImage::MyOfImage() : log(new Log("myOfImage.log", false)) {}

MyOfImage::~MyOfImage() {
    delete log;
}

MyOfImage::MyOfImage(const MyOfImage& other) : ofImage(other), log(new Log("myOfImage.log", false)) {}

// Copies the image only; the log writer this object made stays its own, so two images never delete
// the same one.
MyOfImage& MyOfImage::operator=(const MyOfImage& other) {
    ofImage::operator=(other);
    return *this;
}

bool MyOfImage::textureAllocated() const {
    return tex.bAllocated();
}

void MyOfImage::swapPixels(MyOfImage& other) {
    std::swap(myPixels, other.myPixels);
    std::swap(width, other.width);
    std::swap(height, other.height);
    std::swap(bpp, other.bpp);
    std::swap(type, other.type);
}

bool MyOfImage::saveJpg(std::string fileName, int quality) {
    fileName = ofToDataPath(fileName);
    std::vector<unsigned char> bytes;
    if (!encodeJpg(fileName, quality, bytes)) return false;
    // The whole buffer goes to plat::ReplaceFile, so a failed encode writes nothing.
    const bool written = plat::ReplaceFile(fileName, bytes.data(), bytes.size());
    if (!written) log->log("saveJpg: write failed", fileName);
    return written;
}

bool MyOfImage::encodeJpg(std::string fileName, int quality, std::vector<unsigned char>& bytes) {
    bytes.clear();
    fileName = ofToDataPath(fileName);
    // Example: 150 becomes 100, and 0 or -5 becomes 1.
    if (quality > 100) quality = 100;
    if (quality <= 0) quality = 1;

    if (!myPixels.bAllocated || !myPixels.pixels) {
        log->log("saveJpg: pixels not allocated", fileName);
        return false;
    }

    // The file's content decides first and the name only when there is no readable file, so a name
    // ending in .jpg that holds a PNG is refused.
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(fileName.c_str(), 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(fileName.c_str());
    if (fif != FIF_JPEG || !FreeImage_FIFSupportsReading(FIF_JPEG)) {
        log->log("saveJpg: not a JPEG path", fileName);
        return false;
    }

    // The library keeps colour bitmaps in B, G, R order: hand it swapped
    // pixels and put them back at once.
    const int n = myPixels.bytesPerPixel;
    const std::size_t count = static_cast<std::size_t>(myPixels.width) * static_cast<std::size_t>(myPixels.height);
    FIBITMAP* bmp = nullptr;
    // Only 3- and 4-byte pixels are swapped; the second swap restores the image before any early
    // return can leave it reordered.
    if (n == 3 || n == 4) {
        swapRedBlue(myPixels.pixels.get(), count, n);
        bmp = getBmpFromPixels(myPixels);
        swapRedBlue(myPixels.pixels.get(), count, n);
    } else {
        bmp = getBmpFromPixels(myPixels);
    }
    if (bmp == nullptr) {
        log->log("saveJpg: no bitmap", fileName);
        return false;
    }
    const bool encoded = encodeBitmap(bmp, FIF_JPEG, quality, bytes);
    if (!encoded) log->log("saveJpg: encoding failed", fileName);
    // The bitmap is freed on both outcomes of the encoding.
    FreeImage_Unload(bmp);
    return encoded;
}
