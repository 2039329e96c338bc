#pragma once

#include "core/text/kemString.h"

#include <string>
#include <unordered_map>

class Diagram;

// Names the pages of one folder take, compared as the page naming rules
// compare them (letters without case), with the page that takes each: a
// page looks up whether another page of its folder takes a name without
// asking every sibling again.
class SiblingPageNames
{
public:
    // Notes that page takes name; page is not owned.
    void add(const kem::core::stringw& name, const Diagram& page);
    // Whether a page other than page takes name.
    bool isTakenByOther(const kem::core::stringw& name, const Diagram& page) const;

private:
    static std::u16string keyOf(const kem::core::stringw& name);

    // Null when more than one page takes the name.
    std::unordered_map<std::u16string, const Diagram*> Takers;
};
