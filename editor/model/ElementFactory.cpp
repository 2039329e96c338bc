#include "model/ElementFactory.h"

#include "model/WebBreakPoint.h"
#include "model/WebBreakPointAttributeValue.h"
#include "model/WebBreakPointDataContainer.h"
#include "model/WebBulletListData.h"
#include "model/WebFolder.h"

#include <iterator>

using kem::u32;

namespace
{
// One code the project file may hold, the code the class built for it
// answers, and whether it is built outside any tree.
struct SKnownType
{
    ElementTypeCode code;
    ElementTypeCode answers;
    bool detached;
};

constexpr SKnownType knownTypes[] = {
    {makeTypeCode("docw"), makeTypeCode("docw"), true},  {makeTypeCode("fold"), makeTypeCode("fold"), false},
    {makeTypeCode("page"), makeTypeCode("page"), false}, {makeTypeCode("prps"), makeTypeCode("prps"), false},
    {makeTypeCode("psty"), makeTypeCode("psty"), false}, {makeTypeCode("midm"), makeTypeCode("midm"), false},
    {makeTypeCode("text"), makeTypeCode("text"), false}, {makeTypeCode("bord"), makeTypeCode("text"), false},
    {makeTypeCode("rtxt"), makeTypeCode("text"), false}, {makeTypeCode("span"), makeTypeCode("span"), false},
    {makeTypeCode("hype"), makeTypeCode("hype"), false}, {makeTypeCode("lsty"), makeTypeCode("lsty"), false},
    {makeTypeCode("bldt"), makeTypeCode("bldt"), false}, {makeTypeCode("brkd"), makeTypeCode("brkd"), false},
    {makeTypeCode("brkp"), makeTypeCode("brkp"), false}, {makeTypeCode("brka"), makeTypeCode("brka"), false},
    {makeTypeCode("hed1"), makeTypeCode("hed1"), false}, {makeTypeCode("hed2"), makeTypeCode("hed1"), false},
    {makeTypeCode("hed3"), makeTypeCode("hed1"), false}, {makeTypeCode("hed4"), makeTypeCode("hed1"), false},
    {makeTypeCode("hed5"), makeTypeCode("hed1"), false}, {makeTypeCode("shap"), makeTypeCode("shap"), false},
    {makeTypeCode("sha1"), makeTypeCode("shap"), false}, {makeTypeCode("sha2"), makeTypeCode("shap"), false},
    {makeTypeCode("sha3"), makeTypeCode("shap"), false}, {makeTypeCode("sha4"), makeTypeCode("shap"), false},
    {makeTypeCode("sha5"), makeTypeCode("shap"), false}, {makeTypeCode("sha6"), makeTypeCode("shap"), false},
    {makeTypeCode("sha7"), makeTypeCode("shap"), false}, {makeTypeCode("sha8"), makeTypeCode("shap"), false},
    {makeTypeCode("sha9"), makeTypeCode("shap"), false}, {makeTypeCode("fspe"), makeTypeCode("fspe"), false},
    {makeTypeCode("fsp1"), makeTypeCode("fspe"), false}, {makeTypeCode("fsp2"), makeTypeCode("fspe"), false},
    {makeTypeCode("fspf"), makeTypeCode("fspe"), false}, {makeTypeCode("rlct"), makeTypeCode("rlct"), false},
    {makeTypeCode("rlcl"), makeTypeCode("rlct"), false}, {makeTypeCode("fspg"), makeTypeCode("rlct"), false},
    {makeTypeCode("fspt"), makeTypeCode("rlct"), false}, {makeTypeCode("line"), makeTypeCode("line"), false},
    {makeTypeCode("lin2"), makeTypeCode("line"), false}, {makeTypeCode("lin3"), makeTypeCode("line"), false},
    {makeTypeCode("lin4"), makeTypeCode("line"), false}, {makeTypeCode("lin5"), makeTypeCode("line"), false},
    {makeTypeCode("lin6"), makeTypeCode("line"), false}, {makeTypeCode("lpnt"), makeTypeCode("lpnt"), false},
    {makeTypeCode("mmnd"), makeTypeCode("mmnd"), false}, {makeTypeCode("mmrt"), makeTypeCode("mmrt"), false},
    {makeTypeCode("mply"), makeTypeCode("mply"), false}, {makeTypeCode("imge"), makeTypeCode("imge"), false},
    {makeTypeCode("rimf"), makeTypeCode("imge"), false}, {makeTypeCode("rimg"), makeTypeCode("imge"), false},
    {makeTypeCode("form"), makeTypeCode("form"), false}, {makeTypeCode("mene"), makeTypeCode("mene"), false},
    {makeTypeCode("tcll"), makeTypeCode("tcll"), false}, {makeTypeCode("butt"), makeTypeCode("butt"), false},
    {makeTypeCode("ckbx"), makeTypeCode("ckbx"), false}, {makeTypeCode("comb"), makeTypeCode("comb"), false},
    {makeTypeCode("datp"), makeTypeCode("datp"), false}, {makeTypeCode("hffd"), makeTypeCode("hffd"), false},
    {makeTypeCode("rbtn"), makeTypeCode("rbtn"), false}, {makeTypeCode("edid"), makeTypeCode("edid"), false},
    {makeTypeCode("html"), makeTypeCode("html"), false}, {makeTypeCode("jscr"), makeTypeCode("jscr"), false},
    {makeTypeCode("phpc"), makeTypeCode("phpc"), false}, {makeTypeCode("cphd"), makeTypeCode("cphd"), false},
    {makeTypeCode("flas"), makeTypeCode("flas"), false}, {makeTypeCode("hta5"), makeTypeCode("hta5"), false},
    {makeTypeCode("htv5"), makeTypeCode("htv5"), false}, {makeTypeCode("ifrm"), makeTypeCode("ifrm"), false},
    {makeTypeCode("imgg"), makeTypeCode("imgg"), false}, {makeTypeCode("java"), makeTypeCode("java"), false},
    {makeTypeCode("menu"), makeTypeCode("menu"), false}, {makeTypeCode("nanc"), makeTypeCode("nanc"), false},
    {makeTypeCode("pwdp"), makeTypeCode("pwdp"), false}, {makeTypeCode("pdfd"), makeTypeCode("pdfd"), false},
    {makeTypeCode("qckt"), makeTypeCode("qckt"), false}, {makeTypeCode("slid"), makeTypeCode("slid"), false},
    {makeTypeCode("tabl"), makeTypeCode("tabl"), false}, {makeTypeCode("yutb"), makeTypeCode("yutb"), false},
};

constexpr u32 knownTypeCount = static_cast<u32>(std::size(knownTypes));
static_assert(knownTypeCount == 80);

// Zero-initialised before any code runs, so registration order between
// translation units does not matter.
ElementConstructor constructors[knownTypeCount] = {};

struct SCodeText
{
    ElementTypeCode code;
    const char16_t* text;
};

// Searched first row first: "nanc" appears twice and the first row wins.
constexpr SCodeText displayNames[] = {
    {makeTypeCode("docw"), u"Document"},       {makeTypeCode("page"), u"Page"},
    {makeTypeCode("prps"), u"Page"},           {makeTypeCode("psty"), u"PageTemplate"},
    {makeTypeCode("midm"), u"MindMap"},        {makeTypeCode("fold"), u"Folder"},
    {makeTypeCode("docn"), u"DocumentNode"},   {makeTypeCode("text"), u"Text"},
    {makeTypeCode("imge"), u"Image"},          {makeTypeCode("shap"), u"Shape"},
    {makeTypeCode("fspe"), u"Button"},         {makeTypeCode("nanc"), u"NamedAnchor"},
    {makeTypeCode("tabl"), u"Table"},          {makeTypeCode("tcll"), u"TableCell"},
    {makeTypeCode("line"), u"Line"},           {makeTypeCode("mply"), u"MultiPoly"},
    {makeTypeCode("mmrt"), u"MindMapRoot"},    {makeTypeCode("mmnd"), u"MindMapNode"},
    {makeTypeCode("flas"), u"Flash"},          {makeTypeCode("java"), u"Java"},
    {makeTypeCode("slid"), u"Slideshow"},      {makeTypeCode("imgg"), u"ImageGallery"},
    {makeTypeCode("form"), u"Web Form"},       {makeTypeCode("butt"), u"Button"},
    {makeTypeCode("edid"), u"TextEdit"},       {makeTypeCode("hffd"), u"HiddenFormField"},
    {makeTypeCode("ckbx"), u"CheckBox"},       {makeTypeCode("comb"), u"ComboBox"},
    {makeTypeCode("datp"), u"DatePicker"},     {makeTypeCode("rbtn"), u"RadioButton"},
    {makeTypeCode("ifrm"), u"IFrame"},         {makeTypeCode("pdfd"), u"PDF"},
    {makeTypeCode("jscr"), u"JavaScriptCode"}, {makeTypeCode("html"), u"HTMLCode"},
    {makeTypeCode("phpc"), u"PHPCode"},        {makeTypeCode("cphd"), u"ContentPlaceholder"},
    {makeTypeCode("nanc"), u"NamedAnchor"},    {makeTypeCode("hta5"), u"HTML5 Audio"},
    {makeTypeCode("htv5"), u"HTML5 Video"},    {makeTypeCode("qckt"), u"QuickTime Video"},
    {makeTypeCode("yutb"), u"Youtube Video"},  {makeTypeCode("menu"), u"Menu"},
    {makeTypeCode("mene"), u"MenuEntry"},      {makeTypeCode("rlct"), u"Container"},
    {makeTypeCode("hed1"), u"Heading"},        {makeTypeCode("pwdp"), u"Password Protection"},
};
static_assert(std::size(displayNames) == 46);

constexpr SCodeText idPrefixes[] = {
    {makeTypeCode("hed1"), u"heading"},
    {makeTypeCode("hta5"), u"audio"},
    {makeTypeCode("htv5"), u"video"},
    {makeTypeCode("java"), u"java"},
    {makeTypeCode("comb"), u"combo"},
    {makeTypeCode("yutb"), u"youtube"},
    {makeTypeCode("nanc"), u"anchor"},
    {makeTypeCode("phpc"), u"php"},
    {makeTypeCode("pdfd"), u"pdf"},
    {makeTypeCode("hffd"), u"field"},
    {makeTypeCode("cphd"), u"placeh"},
    {makeTypeCode("docw"), u"doc"},
    {makeTypeCode("edid"), u"edit"},
    {makeTypeCode("slid"), u"slide"},
    {makeTypeCode("imge"), u"img"},
    {makeTypeCode("mene"), u"menuentry"},
    {makeTypeCode("fspe"), u"button"},
    {makeTypeCode("butt"), u"button"},
    {makeTypeCode("imgg"), u"gallery"},
    {makeTypeCode("tabl"), u"table"},
    {makeTypeCode("tcll"), u"cell"},
    {makeTypeCode("html"), u"html"},
    {makeTypeCode("ifrm"), u"iframe"},
    {makeTypeCode("ckbx"), u"checkbox"},
    {makeTypeCode("form"), u"form"},
    {makeTypeCode("rbtn"), u"radiobutton"},
    {makeTypeCode("pwdp"), u"passwordprotection"},
    {makeTypeCode("datp"), u"datepicker"},
    {makeTypeCode("jscr"), u"jscript"},
    {makeTypeCode("flas"), u"flash"},
    {makeTypeCode("prps"), u"page"},
    {makeTypeCode("rlct"), u"container"},
    {makeTypeCode("qckt"), u"quickt"},
    {makeTypeCode("text"), u"text"},
    {makeTypeCode("menu"), u"menu"},
    {makeTypeCode("psty"), u"template"},
};
static_assert(std::size(idPrefixes) == 36);

// -1 for a code outside the table.
int findKnownType(ElementTypeCode code)
{
    for (u32 i = 0; i < knownTypeCount; ++i)
        if (knownTypes[i].code == code)
            return static_cast<int>(i);
    return -1;
}

template <std::size_t N> const char16_t* findText(const SCodeText (&table)[N], ElementTypeCode code)
{
    for (const SCodeText& row : table)
        if (row.code == code)
            return row.text;
    return u"";
}

struct SRegistration
{
    ElementTypeCode code;
    ElementConstructor constructor;
};

// The classes of this layer; the later layers register their own.
constexpr SRegistration modelTypes[] = {
    {ElementType::Folder, &WebFolder::construct},
    {ElementType::BulletListData, &WebBulletListData::construct},
    {ElementType::BreakPointData, &WebBreakPointDataContainer::construct},
    {ElementType::BreakPoint, &WebBreakPoint::construct},
    {ElementType::BreakPointAttributeValue, &WebBreakPointAttributeValue::construct},
};
} // namespace

void registerModelElementTypes()
{
    for (const SRegistration& registration : modelTypes)
        registerElementType(registration.code, registration.constructor);
}

bool registerElementType(ElementTypeCode code, ElementConstructor constructor)
{
    const int index = findKnownType(code);
    if (index < 0)
        return false;
    constructors[index] = constructor;
    return true;
}

ElementConstructor getElementTypeConstructor(ElementTypeCode code)
{
    const int index = findKnownType(code);
    return index < 0 ? nullptr : constructors[index];
}

WebHierarchicalElement* createElementByType(ElementTypeCode code, WebHierarchicalElement* parent, UndoManager* undo)
{
    const int index = findKnownType(code);
    if (index < 0 || !constructors[index])
        return nullptr;
    if (knownTypes[index].detached)
        return constructors[index](code, nullptr, nullptr);
    return constructors[index](code, parent, undo);
}

ElementTypeCode getCreatedElementType(ElementTypeCode code)
{
    const int index = findKnownType(code);
    return index < 0 ? 0 : knownTypes[index].answers;
}

u32 getKnownElementTypeCount()
{
    return knownTypeCount;
}

ElementTypeCode getKnownElementTypeCode(u32 index)
{
    return index < knownTypeCount ? knownTypes[index].code : 0;
}

const char16_t* getElementTypeDisplayName(ElementTypeCode code)
{
    return findText(displayNames, code);
}

const char16_t* getElementTypeIdPrefix(ElementTypeCode code)
{
    return findText(idPrefixes, code);
}
