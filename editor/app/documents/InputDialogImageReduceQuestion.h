#pragma once

#include "render/IImageReduceQuestion.h"

class wxWindow;

// The renderer's "reduce this very big image?" in the program's input
// dialog: the message with the check box, no text field, Yes and No.
class InputDialogImageReduceQuestion : public kem::render::IImageReduceQuestion
{
public:
    // parent is not owned and must outlive this object.
    explicit InputDialogImageReduceQuestion(wxWindow* parent) : Parent(parent) {}

    kem::render::SImageReduceAnswer ask(const kem::core::stringw& caption, const kem::core::stringw& message,
                                        const kem::core::stringw& checkBoxText) override;

private:
    wxWindow* Parent;
};
