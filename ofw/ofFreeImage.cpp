#include "ofw/ofFreeImage.h"

#include <FreeImage.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// libtiff reports every private tag it does not know, about sixty
// "TIFFFieldWithTag" lines per TIFF file read or written, although the files
// are fine. FreeImage hands libtiff's messages straight to stderr, so the
// filter sits in libtiff's own error handler. libtiff is not linked directly
// (it comes in with FreeImage): its setter is looked up at run time.
using TiffHandler = void (*)(const char* module, const char* fmt, va_list args);
TiffHandler previousTiffHandler = nullptr;

void tiffErrorFilter(const char* module, const char* fmt, va_list args) {
    if (module != nullptr && std::strcmp(module, "TIFFFieldWithTag") == 0) return;
    if (previousTiffHandler != nullptr) {
        previousTiffHandler(module, fmt, args);
        return;
    }
    if (module != nullptr) std::fprintf(stderr, "%s: ", module);
    std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
}

void installTiffFilter() {
    using Setter = TiffHandler (*)(TiffHandler);
    auto setter = reinterpret_cast<Setter>(dlsym(RTLD_DEFAULT, "TIFFSetErrorHandler"));
    if (setter != nullptr) previousTiffHandler = setter(tiffErrorFilter);
}

void freeImageMessage(FREE_IMAGE_FORMAT fif, const char* message) {
    if (message == nullptr) return;
    const char* format = fif != FIF_UNKNOWN ? FreeImage_GetFormatFromFIF(fif) : nullptr;
    std::fprintf(stderr, "FreeImage%s%s%s: %s\n", format ? " (" : "", format ? format : "",
                 format ? ")" : "", message);
}

}  // namespace

void ofEnsureFreeImage() {
    static const bool ready = [] {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage(freeImageMessage);
        installTiffFilter();
        return true;
    }();
    (void)ready;
}

FIBITMAP* ofStandardBitmap(FIBITMAP* dib) {
    const FREE_IMAGE_TYPE kind = FreeImage_GetImageType(dib);
    switch (kind) {
        case FIT_BITMAP: break;
        case FIT_UINT16: return FreeImage_ConvertTo8Bits(dib);   // high byte of each sample
        case FIT_RGB16: return FreeImage_ConvertTo24Bits(dib);   // high byte of each channel
        case FIT_RGBA16: return FreeImage_ConvertTo32Bits(dib);  // high byte of each channel
        default: {  // floating point and 32-bit integer samples
            FIBITMAP* converted = FreeImage_ConvertToType(dib, FIT_BITMAP, TRUE);
            return converted != nullptr ? converted : FreeImage_ToneMapping(dib, FITMO_DRAGO03);
        }
    }
    const unsigned bits = FreeImage_GetBPP(dib);
    if (bits == 24 || bits == 32) return dib;
    if (bits <= 8) {
        if (FreeImage_IsTransparent(dib)) return FreeImage_ConvertTo32Bits(dib);  // palette with alpha
        const FREE_IMAGE_COLOR_TYPE colour = FreeImage_GetColorType(dib);
        if (bits == 8 && colour == FIC_MINISBLACK) return dib;
        if (colour == FIC_MINISBLACK || colour == FIC_MINISWHITE) return FreeImage_ConvertToGreyscale(dib);
        return FreeImage_ConvertTo24Bits(dib);
    }
    return FreeImage_ConvertTo24Bits(dib);  // 16-bit 555/565 colour
}

void ofBitmapRowToPixels(const unsigned char* src, unsigned char* dst, int width, int channels) {
    if (channels == 1) {
        std::memcpy(dst, src, static_cast<std::size_t>(width));
        return;
    }
    for (int x = 0; x < width; ++x, src += channels, dst += channels) {
        dst[0] = src[FI_RGBA_RED];
        dst[1] = src[FI_RGBA_GREEN];
        dst[2] = src[FI_RGBA_BLUE];
        if (channels == 4) dst[3] = src[FI_RGBA_ALPHA];
    }
}
