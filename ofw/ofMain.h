// Everything of the canvas framework in one include.
#pragma once
#include "ofw/ofAppBaseWindow.h"
#include "ofw/ofAppGlutWindow.h"
#include "ofw/ofAppRunner.h"
#include "ofw/ofBaseApp.h"
#include "ofw/ofGraphics.h"
#include "ofw/ofImage.h"
#include "ofw/ofMath.h"
#include "ofw/ofUtils.h"
