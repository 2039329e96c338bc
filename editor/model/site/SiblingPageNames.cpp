/*
 * Maps each name, its ASCII letters lowered, to the page that takes it.
 */
#include "model/site/SiblingPageNames.h"

using kem::core::stringw;

std::u16string SiblingPageNames::keyOf(const stringw& name)
{
    std::u16string key(name.c_str(), name.size());
    for (char16_t& unit : key)
        unit = stringw::lowerAscii(unit);
    return key;
}

void SiblingPageNames::add(const stringw& name, const Diagram& page)
{
    const auto [taker, added] = Takers.emplace(keyOf(name), &page);
    if (!added && taker->second != &page)
        taker->second = nullptr;
}

bool SiblingPageNames::isTakenByOther(const stringw& name, const Diagram& page) const
{
    const auto taker = Takers.find(keyOf(name));
    // The null kept for a name with several takers equals no page's address, so each of them is
    // told it is taken.
    return taker != Takers.end() && taker->second != &page;
}
