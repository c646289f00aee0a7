// The engine's image class: the framework image plus JPEG saving at a chosen
// quality, which the framework's own save cannot do.
#pragma once

#include <string>
#include <vector>

#include "ofw/ofImage.h"

class Log;

class MyOfImage : public ofImage {
public:
    MyOfImage();
    ~MyOfImage() override;
    // Copies share pixels by value, never the log writer.
    MyOfImage(const MyOfImage& other);
    MyOfImage& operator=(const MyOfImage& other);

    // Whether the texture has been made and filled.
    bool textureAllocated() const;

    // Writes the pixels as a JPEG file at `quality` (clamped to 1..100). The
    // path goes through ofToDataPath. The format is that of an existing file's
    // content, else the one its extension names; anything but JPEG is not
    // written, so an existing file of another kind is never overwritten.
    // The image's own pixels are left as they were. The file is replaced
    // whole or not at all (plat::ReplaceFile). True when the file was written.
    bool saveJpg(std::string fileName, int quality);
    // The bytes saveJpg would write to `fileName`, encoded in memory, with
    // the same checks. False (and `bytes` empty) when nothing would be written.
    bool encodeJpg(std::string fileName, int quality, std::vector<unsigned char>& bytes);

    // Exchanges the pixels (not the textures) with `other`, so that a picture
    // read elsewhere becomes this image without a second copy in memory.
    // The texture takes the new pixels at the next update().
    void swapPixels(MyOfImage& other);

private:
    Log* log = nullptr;  // switched off: never writes a file
};
