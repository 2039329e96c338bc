#pragma once

#include "core/kemTypes.h"

namespace kem::render
{
class WebImage;

// Largest sigma the blur uses; a larger one is taken as this (its kernel
// would reach far beyond any picture the program blurs).
inline constexpr f64 MaxBlurSigma = 1000.0;

// Blurs `image` in place with a Gaussian of deviation `sigma`, channels
// independently and not premultiplied; samples beyond the edge count as
// nothing, so edges fade. Up to sigma 1 the kernel itself is applied (its
// weights unnormalised, each pass rounding down); above, three box passes
// per direction with the same variance stand in for it, within a few levels,
// so that the cost does not grow with sigma (see bench_blur). The memory it
// works in stays with the calling thread for its next blur: about 4 bytes
// per pixel of the largest picture blurred so far. Bracket it with
// beginPixelWrite/endPixelWrite when the display bitmap must follow. Answers
// false and leaves the image alone for a null or empty image, one larger
// than isImageSizeAllowed admits, or sigma <= 0 (or NaN).
bool blurImage(WebImage* image, f64 sigma);

// Turns a mask drawn black on white into a soft shadow in place: each
// pixel's darkness becomes the coverage of `color` (its alpha scaled by the
// darkness, its RGB kept), then the picture is blurred with `sigma`. Call it
// between beginPixelWrite and endPixelWrite. Box and text shadows share it.
void shadowFromMask(WebImage* image, u32 color, f64 sigma);

// Number of kernel taps for sigma (2 x ceil(3 sigma) + 1, sigma capped at
// MaxBlurSigma): the blur spreads (taps - 1) / 2 pixels each way. 0 for
// sigma <= 0.
s32 getBlurKernelSize(f64 sigma);

// One pass of the kernel itself (at any sigma, at a cost that grows with
// it) over row-major ARGB buffers of width x height pixels, along rows when
// horizontal is set, else along columns, from `from` into `to` (which may be
// the same buffer). Does nothing for the sizes and sigmas blurImage refuses.
void blurPass(const u32* from, u32* to, s32 width, s32 height, f64 sigma, bool horizontal);

// The instructions a blur may use, from the widest to the narrowest: the
// widest the processor has (AVX-512 where it has it), the loops compiled for
// processors with AVX2 but not AVX-512, or those for processors with neither.
enum class BlurInstructions
{
    Widest,
    Avx2,
    Baseline,
};

// For tests and diagnostics: while set, the blurs of the calling thread use
// no wider instructions than these (nor ever wider than the processor has),
// so that the code each kind of processor runs can be compared on a machine
// that has them all. Their pixels are the same. Widest unless set; answers
// the previous setting, for a guard to restore.
BlurInstructions setBlurInstructions(BlurInstructions instructions);
} // namespace kem::render
