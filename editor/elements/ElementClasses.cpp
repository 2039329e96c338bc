#include "elements/ElementClasses.h"

#include "model/ElementFactory.h"

#include <initializer_list>

namespace
{
struct SElementClass
{
    ElementTypeCode code;
    ElementConstructor constructor;
};

// One row per code a class of this layer is built for, e.g.
//     {ElementType::Image, &WebImageNode::construct},
// a class built for several codes having a row for each. A list rather than
// an array, so it may hold no row before the first class arrives.
constexpr std::initializer_list<SElementClass> elementClasses = {};
} // namespace

void registerElementClasses()
{
    for (const SElementClass& row : elementClasses)
        registerElementType(row.code, row.constructor);
}
