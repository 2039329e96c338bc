#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

class WebDocumentNode;

// What the canvas's tooltip says over element at the document point (x, y):
// a link's target, or a picture's file, size and shown size; empty for
// anything else.
kem::core::stringw canvasToolTipText(WebDocumentNode* element, kem::s32 x, kem::s32 y);
