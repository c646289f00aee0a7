#include "core/MyOfImage.h"

#include <FreeImage.h>

#include <cstddef>
#include <utility>

#include "core/files/Log.h"
#include "ofw/ofUtils.h"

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
    if (quality > 100) quality = 100;
    if (quality <= 0) quality = 1;

    if (!myPixels.bAllocated || !myPixels.pixels) {
        log->log("saveJpg: pixels not allocated", fileName);
        return false;
    }

    // The library keeps colour bitmaps in B, G, R order: hand it swapped
    // pixels and put them back at once.
    const int n = myPixels.bytesPerPixel;
    const std::size_t count = static_cast<std::size_t>(myPixels.width) * static_cast<std::size_t>(myPixels.height);
    FIBITMAP* bmp = nullptr;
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

    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(fileName.c_str(), 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(fileName.c_str());

    bool written = false;
    if (fif == FIF_JPEG && FreeImage_FIFSupportsReading(FIF_JPEG)) {
        written = FreeImage_Save(FIF_JPEG, bmp, fileName.c_str(), quality) != FALSE;
        if (!written) log->log("saveJpg: write failed", fileName);
    } else {
        log->log("saveJpg: not a JPEG path", fileName);
    }
    FreeImage_Unload(bmp);
    return written;
}
