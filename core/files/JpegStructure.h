// Whether a JPEG or JPEG 2000 file holds its picture whole, judged by the
// file's own structure rather than by the decoder, which fills missing data
// with grey.
#pragma once

#include <cstdio>

// Walks the stream from its start: SOI, then segments by their length (an
// Exif thumbnail or a comment is skipped whole, so its bytes never count),
// a frame header, and after each scan header the entropy-coded data up to
// the next marker, until the main image's EOI. True only when that EOI is
// reached after at least one scan of a frame; false for anything cut short
// or malformed. Reads `in` from its current position.
bool jpegMainImageComplete(std::FILE* in);

// Walks a JPEG 2000 file's boxes (JP2 format) from the current position of
// `in` to the end of the stream: true only when every box lies wholly inside
// the file and the first contiguous codestream box ("jp2c") ends with the
// codestream's end marker (FF D9). False for a file cut short anywhere, a
// malformed box length, or no codestream at all.
bool jp2BoxesComplete(std::FILE* in);
