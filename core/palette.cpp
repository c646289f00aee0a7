// Palette builds: the 3201-entry gradient from its key colours, and the basic
// colour, each in a lighten form (as chosen) and a darken form (its
// complement), with the painted arrays copied from the form in use.
#include <mutex>

#include "core/Colour.h"
#include "core/GlobalState.h"
#include "core/corvelApp.h"

namespace {

// Fills one channel of the gradient between its keys. first is the first
// marked entry; last the last entry of the palette.
void interpolateChannel(int* X, int first, int last)
{
    // Everything before the first key takes its colour, entry 0 included.
    for (int k = 0; k < first; ++k) X[k] = X[first];

    int b = first;
    for (int j = first + 1; j <= last; ++j) {
        if (paletteSet[j] != 1) continue;
        // Note the divisor j - b + 1: the ramp stops one step short of the
        // next key, which then follows as it is.
        const int span = j - b + 1;
        for (int k = b + 1; k < j; ++k) X[k] = X[b] + ((k - b) * (X[j] - X[b])) / span;
        b = j;
    }
    for (int k = b + 1; k <= last; ++k) X[k] = X[b];
}

void storePainted(bool additive)
{
    if (additive) {
        paletteBasicR.store(paletteBasicRadd.load());
        paletteBasicG.store(paletteBasicGadd.load());
        paletteBasicB.store(paletteBasicBadd.load());
    } else {
        paletteBasicR.store(paletteBasicRsub.load());
        paletteBasicG.store(paletteBasicGsub.load());
        paletteBasicB.store(paletteBasicBsub.load());
    }
}

void storeBasicComplement(float H, float S, float L)
{
    int r, g, b;
    complementHSL(H, S, L, r, g, b);
    paletteBasicRsub.store(r);
    paletteBasicGsub.store(g);
    paletteBasicBsub.store(b);
}

}  // namespace

void corvelApp::paletka()
{
    std::lock_guard<std::mutex> lock(gPaletteLock);

    int last = paletteLength;
    if (last > PALETTE_SIZE - 1) last = PALETTE_SIZE - 1;

    int first = -1;
    for (int k = 0; k <= last; ++k) {
        if (paletteSet[k] != 0) {
            first = k;
            break;
        }
    }

    // Without any key there is nothing to build from: the gradient arrays
    // stay as they are.
    if (first >= 0) {
        interpolateChannel(paletteRadd, first, last);
        interpolateChannel(paletteGadd, first, last);
        interpolateChannel(paletteBadd, first, last);

        for (int k = 0; k <= last; ++k) {
            float H, S, L;
            RGB_2_HSL(static_cast<float>(paletteRadd[k]), static_cast<float>(paletteGadd[k]),
                      static_cast<float>(paletteBadd[k]), H, S, L);
            complementHSL(H, S, L, paletteRsub[k], paletteGsub[k], paletteBsub[k]);
        }

        const bool additive = f_additive.load();
        const int* srcR = additive ? paletteRadd : paletteRsub;
        const int* srcG = additive ? paletteGadd : paletteGsub;
        const int* srcB = additive ? paletteBadd : paletteBsub;
        for (int k = 0; k <= last; ++k) {
            paletteR[k] = srcR[k];
            paletteG[k] = srcG[k];
            paletteB[k] = srcB[k];
        }
    }

    paletkaBasic();
}

void corvelApp::paletkaBasic()
{
    float H, S, L;
    RGB_2_HSL(static_cast<float>(paletteBasicRadd.load()), static_cast<float>(paletteBasicGadd.load()),
              static_cast<float>(paletteBasicBadd.load()), H, S, L);
    paletteBasicH.store(H);
    paletteBasicS.store(S);
    paletteBasicL.store(L);

    storeBasicComplement(H, S, L);
    storePainted(f_additive.load());
}

void corvelApp::paletkaBasicHSV()
{
    const float H = paletteBasicH.load();
    const float S = paletteBasicS.load();
    const float L = paletteBasicL.load();

    float r, g, b;
    HSL_2_RGB(H, S, L, r, g, b);
    paletteBasicRadd.store(truncateChannel(r));
    paletteBasicGadd.store(truncateChannel(g));
    paletteBasicBadd.store(truncateChannel(b));

    // The complement comes from the stored hue, saturation and lightness, not
    // from the truncated colour.
    storeBasicComplement(H, S, L);
    storePainted(f_additive.load());
}
