// The brush: a chain of particles tied to their neighbours by springs and
// pulled towards the cursor. Positions are in artwork pixels.
//
// All of the simulation runs in single-precision floats; the order of the
// operations below is part of the result (the painted strokes depend on it).
#include <cmath>

#include "core/GlobalState.h"
#include "core/corvelApp.h"
#include "ofw/ofMath.h"

namespace {

constexpr float kGuard = 0.000001f;   // stands in for a zero divisor

// Slots simulated: maxParticles, never more than the arrays hold.
int slotCount(const corvelApp& app)
{
    constexpr int kArraySlots = static_cast<int>(sizeof(app.particleX) / sizeof(app.particleX[0]));
    return app.maxParticles < kArraySlots ? app.maxParticles : kArraySlots;
}

// Number of painted particles, kept within the slots that exist.
int paintedCount(int slots)
{
    int n = f_PartNum.load(std::memory_order_relaxed);
    if (n < 1) n = 1;
    if (n > slots) n = slots;
    return n;
}

}  // namespace

void corvelApp::setupStrings()
{
    const int slots = slotCount(*this);
    const int N = paintedCount(slots);
    const float mass1 = f_mass1.load(std::memory_order_relaxed);
    const float mass2 = f_mass2.load(std::memory_order_relaxed);
    const float randd = f_randd.load(std::memory_order_relaxed);

    // The chain starts at rest at the mouse position in zoom units; the pan
    // offset is not taken off here, so after a pan the attraction pulls the
    // chain over within a few frames.
    for (int i = 0; i < slots; ++i) {
        particleX[i] = cursorX;
        particleNewX[i] = cursorX;
        particleY[i] = cursorY;
        particleNewY[i] = cursorY;
        particleVX[i] = 0.0f;
        particleVY[i] = 0.0f;
        // One random draw per slot, in slot order, whatever the noise amount.
        const float r = ofRandomuf();
        // Slots at or past N get a zero or negative position term; they are
        // never painted.
        particleMass[i] = ((N - i) * mass2 + mass1 + r * randd) * 100.0f / N;
    }
}

void corvelApp::setupBrushParameters()
{
    f_PartNum.store(100);
    f_velInf.store(0.15f);
    f_mass1.store(50.0f);
    f_DistZ.store(90.0f);
    f_randd.store(0.0f);
    f_slow1.store(0.9f);
    f_PartStep.store(1);
    f_mass2.store(1.0f);
    f_NormLen.store(1.0f);
    f_modes.store(MODE_CORVEL);
    f_paintDetail.store(1);
    f_fadez.store(10.0f);
    f_fillz.store(true);
    f_spline.store(true);
    setupStrings();
}

void corvelApp::physicsStep()
{
    const int slots = slotCount(*this);
    const int N = paintedCount(slots);
    const float normLen = f_NormLen.load(std::memory_order_relaxed);
    const float velInf = f_velInf.load(std::memory_order_relaxed);
    const float distZ = f_DistZ.load(std::memory_order_relaxed);
    const float slow = f_slow1.load(std::memory_order_relaxed);
    const int mode = f_modes.load(std::memory_order_relaxed);

    const float cx = cursorX - panX;
    const float cy = cursorY - panY;

    // 1. Neighbour springs between the painted particles, five on each side.
    // Past an end of the chain the end particle stands in for each missing
    // neighbour, with its own index distance.
    for (int i = 0; i < N; ++i) {
        float fx = 0.0f;
        float fy = 0.0f;
        for (int k = -5; k <= 5; ++k) {
            if (k == 0) continue;
            const int j = i + k;
            int nb;
            int r;
            if (j < 0) {
                nb = 0;
                r = i;
            } else if (j > N - 1) {
                nb = N - 1;
                r = N - 1 - i;
            } else {
                nb = j;
                r = k < 0 ? -k : k;
            }
            const float dx = particleX[nb] - particleX[i];
            const float dy = particleY[nb] - particleY[i];
            float dist = std::sqrt(dx * dx + dy * dy);
            const float rest = std::fabs(r * normLen) * normLen;
            const float stretch = dist - rest;
            if (dist == 0.0f) dist = kGuard;
            const float s = stretch / dist;
            fx += dx * s;
            fy += dy * s;
        }
        particleVX[i] += springGain * fx;
        particleVY[i] += springGain * fy;
    }

    // 2. Attraction to the cursor, every slot. The new position still equals
    // the position at the start of the frame here.
    for (int i = 0; i < slots; ++i) {
        const float dx = cx - particleNewX[i];
        const float dy = cy - particleNewY[i];
        float den = std::sqrt(dx * dx + dy * dy) + distZ;
        if (den == 0.0f) den = kGuard;
        const float gain = velInf * particleMass[i];
        particleVX[i] += gain * dx / den;
        particleVY[i] += gain * dy / den;
    }

    // 3. Damping and 4. integration, every slot.
    for (int i = 0; i < slots; ++i) {
        particleVX[i] *= slow;
        particleVY[i] *= slow;
    }
    for (int i = 0; i < slots; ++i) {
        particleNewX[i] = particleX[i] + 2.0f * particleVX[i];
        particleNewY[i] = particleY[i] + 2.0f * particleVY[i];
    }

    // 5. Brush mode.
    if (mode == MODE_FOLLOW) {
        // The painted chain moves as one so that its last particle lands on
        // the cursor; the rest keep their integrated positions.
        const float ox = cx - particleNewX[N - 1];
        const float oy = cy - particleNewY[N - 1];
        for (int i = 0; i < N; ++i) {
            particleNewX[i] += ox;
            particleNewY[i] += oy;
        }
    } else if (mode == MODE_RIBBON) {
        // Each velocity takes a share of the next slot's, already coupled,
        // down the chain; the last slot has no next one. The coupling acts
        // from the next frame on.
        for (int i = slots - 2; i >= 0; --i) {
            particleVX[i] += 0.025f * particleVX[i + 1];
            particleVY[i] += 0.025f * particleVY[i + 1];
        }
        particleNewX[0] = cx;
        particleNewY[0] = cy;
    }
}

void corvelApp::historyShift(int count)
{
    const int slots = slotCount(*this);
    if (count > slots) count = slots;
    for (int i = 0; i < count; ++i) {
        particlePrev2X[i] = particlePrevX[i];
        particlePrev2Y[i] = particlePrevY[i];
        particlePrevX[i] = particleX[i];
        particlePrevY[i] = particleY[i];
        particleX[i] = particleNewX[i];
        particleY[i] = particleNewY[i];
    }
}

float corvelApp::curvePoint(float p0, float p1, float p2, float p3, float t) const
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
