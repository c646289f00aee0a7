// FreeImage set-up and the conversion of any bitmap it loads to one of the
// three layouts the framework keeps (8-bit grey, 24-bit colour, 32-bit colour
// with alpha). Shared by the image class and the picture decoder program.
#pragma once

struct FIBITMAP;

// Initialises the library once per process, routes its messages to stderr
// and quiets libtiff's reports of unknown private tags.
void ofEnsureFreeImage();

// Turns any bitmap the library loads into 8-bit grey, 24-bit colour or 32-bit
// colour with alpha. Returns `dib` itself or a new bitmap (then `dib` is left
// to the caller); null when the conversion fails.
FIBITMAP* ofStandardBitmap(FIBITMAP* dib);

// One bitmap row (the library's B, G, R(, A) order) as a row of the
// framework's pixels (R, G, B(, A)); `channels` is 1, 3 or 4.
void ofBitmapRowToPixels(const unsigned char* src, unsigned char* dst, int width, int channels);
