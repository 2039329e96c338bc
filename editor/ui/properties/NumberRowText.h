#pragma once

#include "core/attributes/IAttribute.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <optional>
#include <vector>

// The one reader of what is typed into a row of numbers in the property
// window: whole numbers, decimal numbers, the text rows of vectors,
// positions and rectangles, and the CSS length pairs of "Position" and
// "Size". A row takes the text only when every part of it is a number
// (or a form its row allows); a part that is not leaves the whole row as it
// was, so one bad part never moves the others. A number beyond the row's
// range is brought to its nearest end.
struct SNumberRow
{
    // How many numbers the row holds, in the order the attribute keeps them.
    kem::u32 count = 1;
    // Whole numbers (rounded to the nearest); else decimal numbers.
    bool whole = true;
    // CSS lengths: "px" or "%" after a number, "auto" where allowed.
    bool cssLengths = false;
    bool allowsAuto = false;
    // The range of each number (of a percent value too).
    double lowest = -2147483648.0;
    double highest = 2147483647.0;
};

// The shape of the row an attribute gets, by its type and name; none for
// rows that hold no numbers.
std::optional<SNumberRow> numberRowFor(kem::io::AttributeType type, const char* name);

// What the text gives: the text the attribute takes (its numbers in its own
// text form), or, when the text cannot be read, why, for the user (label is
// the row's, example its current text).
struct SNumberRowReading
{
    // Empty when the text cannot be read.
    std::optional<kem::core::stringw> value;
    // Its numbers, in range (-1 for "auto").
    std::vector<double> numbers;
    kem::core::stringw problem;
};
SNumberRowReading readNumberRow(const kem::core::stringw& text, const SNumberRow& row, const kem::core::stringw& label,
                                const kem::core::stringw& example);
