// The engine's image class.
#pragma once

#include "ofw/ofImage.h"

class MyOfImage : public ofImage {
public:
    using ofImage::ofImage;
};
