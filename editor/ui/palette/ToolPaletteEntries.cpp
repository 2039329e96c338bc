/*
 * Holds the element tools as a compile-time table and turns it, on first use, into the entries the
 * menus and the palette read. A row's position is its identity: the command id is worked out from
 * it, so the order of the rows matters beyond how they look. The conversion replaces each address
 * of a text variable by the text it points to at that moment, which is why the first call has to
 * wait for the language texts. Availability is not stored but asked of the element factory each
 * time.
 */
#include "ui/palette/ToolPaletteEntries.h"

#include "core/text/UiTexts.h"
#include "model/tree/ElementFactory.h"

#include <iterator>

namespace
{
using namespace kem::texts;

struct SToolRow
{
    // Null for a separator.
    const char16_t* const* label;
    const char* icon;
    // Read by the Insert menu alone; the palette shows its rows in one list whatever their group.
    kem::s32 group;
    kem::s32 flag;
    ElementTypeCode typeCode;
};

// Shared by all separator rows. Its group is the menu itself, so a separator between two form
// tools would need a row of its own with EToolGroupForms.
constexpr SToolRow separator{nullptr, "", EToolGroupMenu, 0, toolSeparatorType};

// clang-format off
constexpr SToolRow toolRows[] = {
    {&sToolNameSelection, "comp_cursor", EToolGroupMenu, 0, ElementType::Unknown},
    separator,
    {&sToolNameTextArea, "comp_text", EToolGroupMenu, 0, ElementType::TextNode},
    {&sToolNameImage, "comp_image", EToolGroupMenu, 0, ElementType::Image},
    separator,
    {&sToolNameShapeWeb20, "comp_shape", EToolGroupMenu, 0, ElementType::StyledButton},
    {&sToolNameShapeGradient, "comp_shape_gradient", EToolGroupMenu, 0, ElementType::FlexibleShape1},
    {&sToolNameShapeTransparent, "comp_shape_trans", EToolGroupMenu, 0, ElementType::FlexibleShape2},
    separator,
    {&sToolNameSlideShow, "comp_slideshow", EToolGroupMenu, 0, ElementType::SlideShow},
    {&sToolNameImageGallery, "comp_gallery", EToolGroupMenu, 0, ElementType::ImageGallery},
    {&sToolNameBorderedArea, "comp_borderedarea", EToolGroupMenu, 0, ElementType::BorderedText},
    {&sToolNameTable, "comp_table", EToolGroupMenu, 0, ElementType::Table},
    {&sToolNameMenu, "comp_menu", EToolGroupMenu, 0, ElementType::Menu},
    {&sToolHTML5Video, "comp_html5video", EToolGroupMenu, 0, ElementType::HTML5Video},
    {&sToolYoutubeVideo, "comp_youtube", EToolGroupMenu, 0, ElementType::Youtube},
    {&sToolNameNamedAnchor, "comp_namedanchor", EToolGroupMenu, 0, ElementType::NamedAnchor},
    separator,
    {&sToolNameForm, "comp_form", EToolGroupForms, 0, ElementType::Form},
    {&sToolNameButton, "comp_button", EToolGroupForms, 0, ElementType::Button},
    {&sToolNameTextEditField, "comp_textfield", EToolGroupForms, 0, ElementType::TextEdit},
    {&sToolNameCheckBox, "comp_checkbox", EToolGroupForms, 0, ElementType::CheckBox},
    {&sToolNameComboBox, "comp_combobox", EToolGroupForms, 0, ElementType::ComboBox},
    {&sToolNameHiddenFormField, "comp_textfield", EToolGroupForms, 1, ElementType::HiddenFormField},
    {&sToolNameRadioButton, "comp_radiobutton", EToolGroupForms, 1, ElementType::RadioButton},
    separator,
    {&sToolNameJavaScript, "comp_javascript", EToolGroupCode, 0, ElementType::CodeJavaScript},
    {&sToolNameHTML, "comp_html", EToolGroupCode, 0, ElementType::CodeHTML},
    {&sToolNamePHP, "comp_php", EToolGroupCode, 0, ElementType::CodePHP},
    {&sToolNameIFrame, "comp_iframe", EToolGroupMenu, 0, ElementType::IFrame},
    {&sToolMore, "nextpage", EToolGroupMenu, 0, toolPagingType},
    {&sToolNameSelection, "comp_cursor", EToolGroupMore, 1, ElementType::Unknown},
    {&sToolQuickTimeVideo, "comp_quicktime", EToolGroupMore, 1, ElementType::Quicktime},
    {&sToolNameFlash, "comp_flash", EToolGroupMore, 1, ElementType::Flash},
    {&sToolNameJavaApplet, "comp_java", EToolGroupMore, 1, ElementType::Java},
    {&sToolHTML5Audio, "comp_html5audio", EToolGroupMore, 1, ElementType::HTML5Audio},
    {&sToolContentPlaceholder, "comp_placeholder", EToolGroupMore, 1, ElementType::ContentPlaceholder},
    {&sToolNameH1, "comp_h1", EToolGroupMore, 1, ElementType::Heading},
    {&sToolNameH2, "comp_h2", EToolGroupMore, 1, ElementType::Heading2},
    {&sToolNameH3, "comp_h3", EToolGroupMore, 1, ElementType::Heading3},
    {&sToolBack, "prevpage", EToolGroupMenu, 1, toolPagingType},
};
// clang-format on

static_assert(std::size(toolRows) == 41);
// The last row is 40, and 6130 + 40 = 6170. A row put in the middle moves the ids of all rows
// after it: Form in row 18 is 6148 and would become 6149. Code that names tool ids as numbers has
// to follow.
static_assert(toolCommandId(std::size(toolRows) - 1) == 6170);

// Makes 42 entries, the 41 rows and the end row, with room for them reserved at once.
kem::core::array<SToolbarPaletteEntry> buildEntries()
{
    kem::core::array<SToolbarPaletteEntry> entries;
    entries.reallocate(std::size(toolRows) + 1);
    // A separator gets an empty text instead of null, so that its label can be read like any
    // other; null is left to the end row. The entry keeps the pointer and does not copy the
    // characters.
    for (const SToolRow& row : toolRows)
        entries.push_back({row.label ? *row.label : u"", row.icon, row.group, row.flag, row.typeCode, nullptr});
    entries.push_back({nullptr, nullptr, 0, 0, 0, nullptr});
    return entries;
}
} // namespace

const kem::core::array<SToolbarPaletteEntry>& getToolPaletteEntries()
{
    // A function-local static, so the table is built by the first caller and not at program start,
    // when the texts would not be loaded yet. Later changes of the text variables do not reach it.
    static const kem::core::array<SToolbarPaletteEntry> entries = buildEntries();
    return entries;
}

kem::u32 toolPaletteRowCount()
{
    // Counts toolRows, not the built entries, so the end row is left out: 41, not 42.
    return static_cast<kem::u32>(std::size(toolRows));
}

bool isToolAvailable(ElementTypeCode typeCode)
{
    // The first three codes insert nothing and have no constructor to look up, so they are let
    // through before the factory is asked.
    return typeCode == ElementType::Unknown || typeCode == toolSeparatorType || typeCode == toolPagingType ||
           getElementTypeConstructor(typeCode) != nullptr;
}
