#include "model/ElementTypeCodes.h"
#include "model/WebHierarchicalElement.h"

namespace
{
constexpr ElementTypeCode pageElementCodes[] = {
    makeTypeCode("text"), makeTypeCode("imge"), makeTypeCode("shap"), makeTypeCode("fspe"), makeTypeCode("rlct"),
    makeTypeCode("line"), makeTypeCode("mply"), makeTypeCode("mmrt"), makeTypeCode("docn"), makeTypeCode("form"),
    makeTypeCode("butt"), makeTypeCode("ckbx"), makeTypeCode("comb"), makeTypeCode("datp"), makeTypeCode("hffd"),
    makeTypeCode("rbtn"), makeTypeCode("edid"), makeTypeCode("html"), makeTypeCode("jscr"), makeTypeCode("phpc"),
    makeTypeCode("cphd"), makeTypeCode("flas"), makeTypeCode("hta5"), makeTypeCode("htv5"), makeTypeCode("hed1"),
    makeTypeCode("ifrm"), makeTypeCode("imgg"), makeTypeCode("java"), makeTypeCode("menu"), makeTypeCode("nanc"),
    makeTypeCode("pdfd"), makeTypeCode("pwdp"), makeTypeCode("qckt"), makeTypeCode("slid"), makeTypeCode("tabl"),
    makeTypeCode("yutb"),
};

// A child of code `child` may go into a parent of type `parentA` or `parentB`
// (0: no second type).
struct SContainmentRule
{
    ElementTypeCode child;
    ElementTypeCode parentA;
    ElementTypeCode parentB;
};

constexpr SContainmentRule containmentRules[] = {
    {makeTypeCode("page"), makeTypeCode("docw"), makeTypeCode("fold")},
    {makeTypeCode("prps"), makeTypeCode("docw"), makeTypeCode("fold")},
    {makeTypeCode("psty"), makeTypeCode("docw"), makeTypeCode("fold")},
    {makeTypeCode("midm"), makeTypeCode("docw"), makeTypeCode("fold")},
    {makeTypeCode("fold"), makeTypeCode("docw"), makeTypeCode("fold")},
    {makeTypeCode("lpnt"), makeTypeCode("line"), 0},
    {makeTypeCode("span"), makeTypeCode("text"), 0},
    {makeTypeCode("hype"), makeTypeCode("span"), makeTypeCode("docn")},
    {makeTypeCode("tcll"), makeTypeCode("tabl"), 0},
    {makeTypeCode("mmnd"), makeTypeCode("mmnd"), makeTypeCode("mmrt")},
};
} // namespace

bool isPageElementTypeCode(ElementTypeCode code)
{
    for (ElementTypeCode c : pageElementCodes)
        if (c == code)
            return true;
    return false;
}

bool WebHierarchicalElement::canContain(const WebHierarchicalElement* child) const
{
    if (!child)
        return false;
    const ElementTypeCode code = child->getType();
    for (const SContainmentRule& rule : containmentRules)
        if (rule.child == code)
            return isOfType(rule.parentA) || (rule.parentB != 0 && isOfType(rule.parentB));
    // A page element that accepts dragged children answers the rest itself.
    if (isPageElementTypeCode(code))
        return isOfType(makeTypeCode("page"));
    return false;
}
