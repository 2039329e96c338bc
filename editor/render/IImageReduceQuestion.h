#pragma once

#include "core/kemRegisteredSlot.h"
#include "core/text/kemString.h"

namespace kem::render
{
// The user's answer to "reduce this very big image?".
struct SImageReduceAnswer
{
    bool reduce = false;
    // The user asked not to be asked again: the renderer keeps the answer
    // for the rest of its life.
    bool remember = false;
};

// Asks the user whether a very big image should be reduced. The renderer
// composes the texts (from the UI text table, placeholders filled in); the
// application shows them in its input dialog, parented to the main window,
// with the check box and no text field. Tests register a scripted fake.
class IImageReduceQuestion
{
public:
    virtual ~IImageReduceQuestion() = default;

    virtual SImageReduceAnswer ask(const kem::core::stringw& caption, const kem::core::stringw& message,
                                   const kem::core::stringw& checkBoxText) = 0;
};

// Not owned: the registered object must outlive its registration (register
// null before destroying it). Null by default; without one the renderer never
// reduces and never asks.
inline constinit kem::core::RegisteredSlot<IImageReduceQuestion> imageReduceQuestionSlot;
} // namespace kem::render
