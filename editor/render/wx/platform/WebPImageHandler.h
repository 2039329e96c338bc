#pragma once

namespace kem::render
{
// Makes the toolkit read and write WebP files ("WebP file", extension
// "webp", MIME "image/webp") through libwebp. Saving honours the image option
// "quality" (0-100: lossy at that quality); without it the picture is saved
// lossless. Loading takes the first frame of an animation unless an index is
// given. Safe to call more than once.
void registerWebPImageHandler();
} // namespace kem::render
