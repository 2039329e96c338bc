// The form fields: their default names, the markup each kind and flag
// publishes, the hover rules of the button, and how their attributes read
// back in each pass.

#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/forms/WebDocumentNodeButton.h"
#include "elements/forms/WebDocumentNodeComboBox.h"
#include "elements/forms/WebDocumentNodeDatePicker.h"
#include "elements/forms/WebDocumentNodeTextEdit.h"
#include "model/PageElementTestSupport.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "support/RecordingRenderer.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace formfieldstest
{
using kem::core::stringw;
using kem::io::IAttributes;

namespace
{
using Fill = std::function<void(IAttributes&)>;

// A field of code on a page of its own site, Id 0x2a, at (10, 20), with the
// project-file keys fill sets, laid out.
struct SField
{
    // Builds the state that most tests here start from: a site of its own, one field, its keys
    // read in file form, then the layout. Position is added ahead of fill, so a case states only
    // the keys it is about.
    SField(ElementTypeCode code, const Fill& fill)
    {
        field = &site.add<WebDocumentNode>(code);
        field->setId(0x2a);
        readFileForm(*field,
                     [&fill](IAttributes& keys)
                     {
                         keys.addPosition("Position", {10, 20});
                         fill(keys);
                     });
        // Laid out after the keys are read, so that the layout reflects the size and look that
        // fill asked for.
        layOut(renderer, *site.page, 800, 600);
    }
    // Publishes the field's tag and then its style rules into memory. With externalCss the rules
    // arrive in css; otherwise they land in html behind the tag. A field without rules adds
    // nothing there, as the exact tails in the markup table show.
    elementtest::SWritten written(bool externalCss = false)
    {
        MemoryPublisher out(externalCss);
        field->writeHTML(out.page.get(), out.publisher.get());
        // As the page writer calls it: inside its style element or sheet.
        out.publisher->beginStyle(false, nullptr, nullptr);
        field->writeCSS(out.page.get(), out.publisher.get());
        out.publisher->endStyle(false);
        return {out.pageText(), out.cssText()};
    }
    // The field's attributes as the given pass writes them; null options ask for the pass that has
    // none. The set is separate from the field, so changing it has no effect until it is read back
    // with deserializeAttributes.
    kem::RefPtr<IAttributes> attributes(const SAttributeOptions* options)
    {
        auto keys = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        field->serializeAttributes(keys.get(), options);
        return keys;
    }

    // Members are destroyed in reverse order, so the renderer declared before the site outlives
    // the page that was laid out with it.
    kem::test::RecordingRenderer renderer;
    elementtest::SitePage site;
    // Points into the page of site and is valid as long as this SField lives.
    WebDocumentNode* field = nullptr;
};

// The published tag cut around its style attribute: what comes before
// ` style="`, the declarations, and what follows the style's closing quote.
struct STag
{
    std::string head;
    std::string style;
    std::string tail;
};
// Splits at the first style attribute, so that head and tail can be compared exactly while the
// long style is only searched. The space opening the pattern is cut off with it, so an expected
// head ending in a space means that two spaces stand before the attribute.
STag cutAtStyle(const std::string& html)
{
    const std::size_t open = html.find(" style=\"");
    // Markup without a style, such as that of a hidden field, is returned whole as the head, and
    // its case expects an empty tail.
    if (open == std::string::npos)
        return {html, "", ""};
    // The pattern is 8 characters long, so the declarations start at open + 8. The search for the
    // closing quote relies on styles quoting font names with single quotes, never double ones.
    const std::size_t close = html.find('"', open + 8);
    return {html.substr(0, open), html.substr(open + 8, close - open - 8), html.substr(close + 1)};
}

// One row of the markup table. Head and tail must match to the character; of the style only the
// listed parts are looked for, so a row stays valid when unrelated declarations change.
struct SMarkupCase
{
    // Shown with each failed check, since all rows run inside one test.
    const char* name;
    ElementTypeCode code;
    // Sets the keys that make this case differ from a new field of the kind.
    Fill fill;
    std::string head;
    // Declarations the style holds, and ones it must not.
    std::vector<std::string> styleHas;
    std::vector<std::string> styleLacks;
    std::string tail;
};

// For rows about a new field as it is. A default-constructed Fill would not do, because calling an
// empty std::function throws.
void none(IAttributes&) {}

const std::vector<SMarkupCase>& markupCases()
{
    // Built on the first call and kept, so the reference returned stays valid for the loop of the
    // test.
    static const std::vector<SMarkupCase> cases = {
        {"new button",
         ElementType::Button,
         none,
         R"(<input name="Button1" type="submit" value="Button Label" title="" )",
         {"width:100px", "height:30px", "font-size:12pt"},
         {"background"},
         R"( id="button_2a" >)"
         "\n"},
        {"disabled reset button with a tooltip",
         ElementType::Button,
         [](IAttributes& k)
         {
             // Enabled is stored as the positive, while HTML knows just the opposite: a true
             // writes nothing and a false adds the disabled attribute.
             k.addBool("Enabled", false);
             k.addStringW("ButtonType", u"reset");
             k.addStringW("Tooltip", u"Clears");
         },
         R"(<input name="Button1" type="reset" value="Button Label" title="Clears" disabled="disabled" )",
         {},
         {},
         R"( id="button_2a" >)"
         "\n"},
        {"button type that browsers do not know stays submit",
         ElementType::Button,
         [](IAttributes& k) { k.addStringW("ButtonType", u"image\" onclick=\"x"); },
         R"(<input name="Button1" type="submit" value="Button Label" title="" )",
         {},
         {},
         R"( id="button_2a" >)"
         "\n"},
        {"button with a background has no browser border",
         ElementType::Button,
         [](IAttributes& k) { k.addInt("BackgroundMode", WebDocumentNode::EBM_COLOR); },
         R"(<input name="Button1" type="submit" value="Button Label" title="" )",
         {"background-color:#FFFFFF", "border: none"},
         {},
         R"( id="button_2a" >)"
         "\n"},
        {"new check box is checked",
         ElementType::CheckBox,
         none,
         R"(<input name="CheckBox1" type="checkbox" value="" title="" checked="checked" )",
         {"margin:0"},
         {"background", "font"},
         R"( id="checkbox_2a" >)"
         "\n"},
        {"unticked disabled radio button",
         ElementType::RadioButton,
         [](IAttributes& k)
         {
             // A cleared flag leaves the checked attribute out altogether, because in HTML its
             // mere presence ticks the control, whatever its value.
             k.addBool("Checked", false);
             k.addBool("Enabled", false);
             k.addStringW("Value", u"b");
         },
         R"(<input name="RadioButton1" type="radio" value="b" title="" disabled="disabled" )",
         {"margin:0"},
         {},
         R"( id="radiobutton_2a" >)"
         "\n"},
        {"hidden field has no style and no title",
         ElementType::HiddenFormField,
         [](IAttributes& k) { k.addStringW("Value", u"42"); },
         R"(<input type="hidden" value="42" name="HiddenFormField1" id="field_2a" >)"
         "\n",
         {},
         {},
         ""},
        {"drop-down list with a selected item",
         ElementType::ComboBox,
         [](IAttributes& k)
         {
             // Item keys count from 1 but SelectedItem counts from 0, so the 1 below means the
             // second item, Green.
             k.addStringW("ItemName1", u"Red");
             k.addStringW("ItemValue1", u"r");
             k.addStringW("ItemName2", u"Green");
             k.addStringW("ItemValue2", u"g");
             k.addInt("SelectedItem", 1);
         },
         R"(<select name="ComboBox1" title="" )",
         {"background-color:#FFFFFF", "border"},
         {},
         R"( id="combo_2a" >)"
         "\n"
         R"(<option value="r">Red</option>)"
         "\n"
         R"(<option value="g" selected="selected">Green</option>)"
         "\n"
         "</select>\n"},
        {"drop-down list whose selection is past its items marks none",
         ElementType::ComboBox,
         [](IAttributes& k)
         {
             // One item and a selection of 4: the list is published without a selected option. The
             // item has no ItemValue key either, which gives it an empty value and not its name.
             k.addStringW("ItemName1", u"Red");
             k.addInt("SelectedItem", 4);
         },
         R"(<select name="ComboBox1" title="" )",
         {},
         {},
         R"( id="combo_2a" >)"
         "\n"
         R"(<option value="">Red</option>)"
         "\n</select>\n"},
        {"date input with value and range",
         ElementType::DatePicker,
         [](IAttributes& k)
         {
             // The three dates are in the form a date input uses and are published as they stand,
             // each in its own attribute.
             k.addStringW("Value", u"2024-03-05");
             k.addStringW("Min", u"2024-01-01");
             k.addStringW("Max", u"2024-12-31");
         },
         R"(<input type="date" name="DatePicker1"  value="2024-03-05"  min="2024-01-01"  max="2024-12-31" )",
         {"background-color:#FFFFFF"},
         {},
         R"( id="datepicker_2a" />)"
         "\n"},
        {"date input without border says so",
         ElementType::DatePicker,
         [](IAttributes& k) { k.addInt("BorderMode", 0); },
         R"(<input type="date" name="DatePicker1" )",
         {"border: none"},
         {},
         R"( id="datepicker_2a" />)"
         "\n"},
        {"text input",
         ElementType::TextEdit,
         none,
         R"(<input type="text" value="" title="" name="TextEdit1" )",
         {"background-color:#FFFFFF", "width:150px"},
         {},
         R"( id="edit_2a" >)"
         "\n"},
        {"text input without background says none",
         ElementType::TextEdit,
         [](IAttributes& k) { k.addInt("BackgroundMode", 0); },
         R"(<input type="text" value="" title="" name="TextEdit1" )",
         {"background:none"},
         {},
         R"( id="edit_2a" >)"
         "\n"},
        {"text input with hint, limits and states",
         ElementType::TextEdit,
         [](IAttributes& k)
         {
             // These four keys each add an attribute of their own behind the name; a plain text
             // input, as in the row above, carries none of them.
             k.addStringW("Placeholder", u"Your name");
             k.addBool("ReadOnly", true);
             k.addBool("Required", true);
             k.addInt("MaxLength", 20);
         },
         R"(<input type="text" value="" title="" name="TextEdit1"  placeholder="Your name" readonly="readonly" )"
         R"(required="required" maxlength="20" )",
         {},
         {},
         R"( id="edit_2a" >)"
         "\n"},
        {"password input",
         ElementType::TextEdit,
         [](IAttributes& k) { k.addBool("PasswordField", true); },
         R"(<input type="password" value="" title="" name="TextEdit1" )",
         {},
         {},
         R"( id="edit_2a" >)"
         "\n"},
        {"number input with a range",
         ElementType::TextEdit,
         [](IAttributes& k)
         {
             k.addBool("Numeric", true);
             k.addInt("MinValue", -5);
             k.addInt("MaxValue", 9);
             // The spaces around the step are trimmed, and 0.5 is published.
             k.addStringW("StepValue", u" 0.5 ");
         },
         R"(<input type="number" value="" title="" name="TextEdit1" min="-5" max="9" step="0.5" )",
         {},
         {},
         R"( id="edit_2a" >)"
         "\n"},
        {"number input with an empty range, no step and no length limit",
         ElementType::TextEdit,
         [](IAttributes& k)
         {
             // With neither MinValue nor MaxValue set the range is empty, and min and max are left
             // out rather than written as a pair of equal numbers. An empty step is left out too,
             // and MaxLength is dropped because HTML applies maxlength to text kinds, not to
             // numbers.
             k.addBool("Numeric", true);
             k.addStringW("StepValue", u"");
             k.addInt("MaxLength", 7);
         },
         R"(<input type="number" value="" title="" name="TextEdit1" )",
         {},
         {},
         R"( id="edit_2a" >)"
         "\n"},
        {"number wins over password in the page",
         ElementType::TextEdit,
         [](IAttributes& k)
         {
             // Both flags may be set at once, and the page then takes number. The step of 1 in the
             // expected tag is the default of a field whose StepValue was not given.
             k.addBool("Numeric", true);
             k.addBool("PasswordField", true);
         },
         R"(<input type="number" value="" title="" name="TextEdit1" step="1" )",
         {},
         {},
         R"( id="edit_2a" >)"
         "\n"},
        {"e-mail input",
         ElementType::TextEdit,
         [](IAttributes& k) { k.addBool("EmailField", true); },
         R"(<input type="email" value="" title="" name="TextEdit1" )",
         {},
         {},
         R"( id="edit_2a" >)"
         "\n"},
        {"date kind of text input has no length limit",
         ElementType::TextEdit,
         [](IAttributes& k)
         {
             // As with numbers, a length limit has no meaning for a date and is not published,
             // though the key was read.
             k.addBool("DateField", true);
             k.addInt("MaxLength", 7);
         },
         R"(<input type="date" value="" title="" name="TextEdit1" )",
         {},
         {},
         R"( id="edit_2a" >)"
         "\n"},
        {"text area of 150 x 30",
         ElementType::TextEdit,
         [](IAttributes& k)
         {
             // A text area outranks the password flag, which leaves no trace in the markup. The
             // field's 150 x 30 pixels are published as 15 columns and 1 row, and the value stands
             // between the tags instead of in a value attribute.
             k.addBool("MultiLine", true);
             k.addBool("PasswordField", true);
             k.addStringW("Value", u"two\nlines");
         },
         R"(<textarea name="TextEdit1" title="" cols="15" rows="1" )",
         {"background-color:#FFFFFF"},
         {},
         R"( id="edit_2a">two)"
         "\nlines</textarea>\n"},
        {"text area of 5 x 5 and no background",
         ElementType::TextEdit,
         [](IAttributes& k)
         {
             k.addBool("MultiLine", true);
             // Too small for a full column or row, the field still gets 1 of each, as HTML does
             // not allow 0.
             k.addPosition("Size", {5, 5});
             // Without a background a text area leaves the declaration out, whereas the
             // single-line input above writes background:none.
             k.addInt("BackgroundMode", 0);
         },
         R"(<textarea name="TextEdit1" title="" cols="1" rows="1" )",
         {},
         {"background"},
         R"( id="edit_2a"></textarea>)"
         "\n"},
        {"text area keeps a leading line break",
         ElementType::TextEdit,
         [](IAttributes& k)
         {
             // HTML parsers drop a line break that directly follows the opening textarea tag. A
             // second one is therefore written in front of a value that starts with one, or the
             // first line of the value would be lost on loading the page.
             k.addBool("MultiLine", true);
             k.addStringW("Value", u"\nsecond");
         },
         R"(<textarea name="TextEdit1" title="" cols="15" rows="1" )",
         {},
         {},
         R"( id="edit_2a">)"
         "\n\nsecond</textarea>\n"},
    };
    return cases;
}
} // namespace

TEST(FormFields, EachKindAndFlagPublishesItsMarkup)
{
    for (const SMarkupCase& c : markupCases())
    {
        // Each row gets a site of its own, so the numbered default names start at 1 and the
        // expected names need not depend on the order of the rows.
        SField f(c.code, c.fill);
        // Published without an external sheet, which is what puts the style into the tag where
        // cutAtStyle finds it.
        const STag tag = cutAtStyle(f.written().html);
        EXPECT_EQ(tag.head, c.head) << c.name;
        EXPECT_EQ(tag.tail, c.tail) << c.name;
        for (const std::string& part : c.styleHas)
            EXPECT_NE(tag.style.find(part), std::string::npos) << c.name << ": " << part << " in " << tag.style;
        for (const std::string& part : c.styleLacks)
            EXPECT_EQ(tag.style.find(part), std::string::npos) << c.name << ": " << part << " in " << tag.style;
    }
}

TEST(FormFields, NewFieldsTakeTheSmallestFreeNumberOfTheirKindAcrossAllKinds)
{
    elementtest::SitePage site;
    auto& first = site.add<WebDocumentNode>(ElementType::Button);
    auto& second = site.add<WebDocumentNode>(ElementType::Button);
    auto& third = site.add<WebDocumentNode>(ElementType::Button);
    // Numbers are counted for each kind's own base name, so the first check box is CheckBox1
    // although three buttons came before it.
    auto& box = site.add<WebDocumentNode>(ElementType::CheckBox);
    EXPECT_EQ(utf8(first.getName()), "Button1");
    EXPECT_EQ(utf8(second.getName()), "Button2");
    EXPECT_EQ(utf8(third.getName()), "Button3");
    EXPECT_EQ(utf8(box.getName()), "CheckBox1");

    // Frees the name Button2 while 1 and 3 stay taken. The reference second must not be used after
    // this line.
    site.page->removeChild(&second, nullptr);
    // The gap is filled first: a new button becomes Button2, not Button4 as a running counter
    // would have it.
    EXPECT_EQ(utf8(site.add<WebDocumentNode>(ElementType::Button).getName()), "Button2");

    // A name any kind of field holds is taken, on any page of the project.
    auto* other = static_cast<Diagram*>(createElementByType(ElementType::Page, site.site.get(), nullptr));
    // The site is the page's parent and keeps it alive, so the creator's reference can go while
    // other is still used below.
    other->drop();
    auto* edit = createElementByType(ElementType::TextEdit, other, nullptr);
    edit->drop();
    // A text input now holds the next free button name, on a page other than the one the new
    // button goes to. Names 1 to 4 are thus taken and the button becomes Button5.
    edit->setName(u"Button4");
    EXPECT_EQ(utf8(site.add<WebDocumentNode>(ElementType::Button).getName()), "Button5");
}

TEST(FormFields, ButtonHoverRulesBeatItsOwnStyleInlineAndInAStyleSheet)
{
    // Background colour and border are switched on with the hover styles because the expected rule
    // changes the colour of both.
    const Fill hover = [](IAttributes& k)
    {
        k.addBool("UseHoverStyles", true);
        k.addInt("BackgroundMode", WebDocumentNode::EBM_COLOR);
        k.addInt("Transparency", 0);
        k.addInt("BorderMode", WebDocumentNode::EBRD_SOLID);
    };
    SField inlineCss(ElementType::Button, hover);
    const std::string page = inlineCss.written(false).html;
    // With inline CSS the button's rules come in the page text, where they are indented by two
    // tabs.
    EXPECT_NE(page.find("\t\t#button_2a { "), std::string::npos) << page;
    // The button's own look sits in its style attribute, which beats a rule in a style sheet, so
    // the hover declarations need !important to show at all.
    EXPECT_NE(page.find("\t\t#button_2a:hover { background-color:#A9A9BC !important; border-color:#000000 "
                        "!important;  }\n"),
              std::string::npos)
        << page;
    // The text colour has a rule of its own, apart from the one for background and border.
    EXPECT_NE(page.find("\t\t#button_2a:hover { color:#FFFFFF !important; }\n"), std::string::npos) << page;

    SField external(ElementType::Button, hover);
    const elementtest::SWritten sheet = external.written(true);
    // With an external sheet the button's own look is a rule for its id as well. The :hover
    // selector is more specific than the plain id and wins without !important.
    EXPECT_NE(sheet.css.find("#button_2a:hover { background-color:#A9A9BC; border-color:#000000;  }\n"),
              std::string::npos)
        << sheet.css;
    EXPECT_NE(sheet.css.find("#button_2a:hover { color:#FFFFFF; }\n"), std::string::npos) << sheet.css;
}

TEST(FormFields, DropDownListItemsReadBackWithGapsAndThePropertyWindowsEmptyPair)
{
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    // Rows by number with their name; only rows that gave an item bridge a
    // gap of up to ten numbers.
    const struct
    {
        std::vector<std::pair<int, const char16_t*>> rows;
        std::size_t options;
    } cases[] = {
        {{{1, u"a"}, {2, u"b"}, {12, u"c"}}, 3},
        {{{1, u"a"}, {13, u"b"}}, 1},
        {{{1, u"a"}, {5, u""}, {13, u"b"}}, 1},
        {{{1, u""}, {11, u"a"}}, 1},
        {{{1, u""}, {12, u"a"}}, 0},
    };
    for (const auto& c : cases)
    {
        SField gaps(ElementType::ComboBox,
                    [&c](IAttributes& k)
                    {
                        // Rows are given a name and no value, since the name alone decides whether
                        // a row is an item.
                        for (const auto& [n, name] : c.rows)
                            k.addStringW(("ItemName" + std::to_string(n)).c_str(), name);
                    });
        const std::string html = gaps.written().html;
        std::size_t options = 0;
        // Counts the opening tags; "</option" does not match the pattern. Each search starts one
        // character past the last hit, so the loop moves on.
        for (std::size_t at = html.find("<option"); at != std::string::npos; at = html.find("<option", at + 1))
            ++options;
        EXPECT_EQ(options, c.options) << html;
    }

    // The window shows one filled pair and the empty one; choosing the empty
    // choice selects nothing.
    SField list(ElementType::ComboBox,
                [](IAttributes& k)
                {
                    k.addStringW("ItemName1", u"Red");
                    k.addStringW("ItemValue1", u"r");
                    k.addInt("SelectedItem", 0);
                });
    auto shown = list.attributes(&grid);
    // The empty second pair is what lets the user add an item: filling it in and reading the set
    // back makes it one.
    EXPECT_TRUE(shown->existsAttribute("ItemName2"));
    // The window shows the selection by the item's value, r, while the file form stores its index.
    EXPECT_EQ(utf8(shown->getStringW("SelectedItem")), "r");
    shown->setEnum("SelectedItem", u"", nullptr);
    list.field->deserializeAttributes(shown.get(), &grid);
    auto* combo = static_cast<WebDocumentNodeComboBox*>(list.field);
    // The empty pair was part of the set that was read and must not have turned into an item.
    EXPECT_EQ(combo->getItems().size(), 1u);
    // -1 stands for no selection; 0 would be the first item, Red.
    EXPECT_EQ(combo->getSelectedItem(), -1);
}

// Item values may repeat or be empty: a copy, and the undo of a move, keep
// the very item selected, as the published list shows.
TEST(FormFields, DropDownListKeepsItsSelectedItemThroughCopiesAndUndo)
{
    // Both picks are the second of two items with the same value. A selection carried by value
    // would come back as item 0 for the shared "c", and could not tell the two empty values apart.
    for (int selected : {1, 3})
    {
        SField list(ElementType::ComboBox,
                    [selected](IAttributes& k)
                    {
                        const char16_t* names[] = {u"Red", u"Green", u"Blue", u"Black"};
                        const char16_t* values[] = {u"c", u"c", u"", u""};
                        for (int n = 1; n <= 4; ++n)
                        {
                            // The keys count from 1 and the arrays from 0, hence the n - 1.
                            k.addStringW(("ItemName" + std::to_string(n)).c_str(), names[n - 1]);
                            k.addStringW(("ItemValue" + std::to_string(n)).c_str(), values[n - 1]);
                        }
                        k.addInt("SelectedItem", selected);
                    });
        const std::string html = list.written().html;
        const std::string option = selected == 1 ? R"(<option value="c" selected="selected">Green</option>)"
                                                 : R"(<option value="" selected="selected">Black</option>)";
        // Establishes that the right item is marked before anything is copied or undone, since the
        // markup is the reference for the comparison after the undo.
        ASSERT_NE(html.find(option), std::string::npos) << html;

        kem::RefPtr<WebHierarchicalElement> copy = kem::RefPtr<WebHierarchicalElement>::adopt(list.field->clone());
        // The clone is a separate field and must have carried the index over, not looked the item
        // up by its value.
        EXPECT_EQ(static_cast<WebDocumentNodeComboBox*>(copy.get())->getSelectedItem(), selected);

        UndoManager* undo = UndoManager::get(true);
        {
            UndoManager::ScopedUndoStep step(undo);
            // Moves the field and leaves the items alone; undoing even this restores the field's
            // attributes, and the selection has to survive that.
            list.field->setPosition(50, 60, undo);
        }
        undo->undo();
        EXPECT_EQ(static_cast<WebDocumentNodeComboBox*>(list.field)->getSelectedItem(), selected);
        // Comparing the whole markup also shows that the position went back and that the items
        // kept their order and values.
        EXPECT_EQ(list.written().html, html);
        // Done in each round while list still exists, so that no recorded step outlives the field
        // it belongs to, and the second round starts with an empty history.
        UndoManager::destroyInstance();
    }
}

// Today's local date as a date input writes it.
std::string today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Local time and not UTC, as the two can name different days. localtime_r fills the caller's
    // own struct instead of a shared one.
    localtime_r(&now, &local);
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted; %02d keeps the leading
    // zeros that a date input requires.
    std::snprintf(text, sizeof text, "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

TEST(FormFields, DatesKeepTheirFormAndAValueThatIsNoDateShowsAndPublishesToday)
{
    // Marks rows whose expected value is the current date, which cannot be written into the table.
    constexpr const char* todayMark = "today";
    // The form is checked, not the calendar: 2023-02-30 is no real day but is kept, once the space
    // and tab around it are trimmed. A month without its leading zero or a trailing x makes the
    // value today. A min in another form becomes 1900-01-01, while an empty value or min stays
    // empty.
    struct Case
    {
        const char16_t* value;
        const char16_t* min;
        std::string expectedValue;
        std::string expectedMin;
    } cases[] = {
        {u" 2023-02-30\t", u"2000-01-01", "2023-02-30", "2000-01-01"},
        {u"2023-2-3", u"1.1.2000", todayMark, "1900-01-01"},
        {u"", u"", "", ""},
        {u"2023-02-03x", u"2000-01-01 ", todayMark, "2000-01-01"},
    };
    for (const Case& c : cases)
    {
        // The date is read before and after the field is built, because the field takes today's
        // date somewhere in between.
        const std::string before = today();
        SField f(ElementType::DatePicker,
                 [&c](IAttributes& k)
                 {
                     k.addStringW("Value", c.value);
                     k.addStringW("Min", c.min);
                     // Not in the expected form in any row, so the fallback of max, 2090-01-31, is
                     // what each page must show.
                     k.addStringW("Max", u"31.12.2099");
                 });
        const std::string after = today();
        const std::string html = f.written().html;
        const std::string stored = utf8(static_cast<WebDocumentNodeDatePicker*>(f.field)->getValue());
        if (c.expectedValue == todayMark)
            // Read at a midnight, either day is today.
            EXPECT_TRUE(stored == before || stored == after) << utf8(c.value) << " gave " << stored;
        else
            EXPECT_EQ(stored, c.expectedValue) << utf8(c.value);
        // An empty date means that the attribute must be missing, not that it is written empty.
        // The space before the key keeps a longer name that ends in the same letters from
        // matching.
        const auto publishes = [&html](const char* key, const std::string& date)
        {
            return date.empty() ? html.find(std::string(" ") + key + "=") == std::string::npos
                                : html.find(std::string(" ") + key + "=\"" + date + "\"") != std::string::npos;
        };
        // Compared with the stored value and not with today(), so the check also holds when
        // midnight passes during the test, and it proves that page and field agree.
        EXPECT_TRUE(publishes("value", stored)) << html;
        EXPECT_TRUE(publishes("min", c.expectedMin)) << html;
        EXPECT_NE(html.find(R"( max="2090-01-31")"), std::string::npos) << html;
    }
}

TEST(FormFields, TextInputKindShowsInThePropertyWindowByItsOwnOrder)
{
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    // The window and the page rank the flags differently when several are set. The window puts
    // Email before Password, Date before Numeric and Numeric before Multiline; the page writes
    // password, number and textarea for the same three pairs. The two orders have to be kept apart
    // when either is changed.
    struct Case
    {
        std::vector<const char*> flags;
        std::string shown;
        std::string tag;
    } cases[] = {
        {{}, "Text", "<input type=\"text\""},
        {{"PasswordField", "MultiLine"}, "Multiline", "<textarea"},
        {{"PasswordField", "EmailField"}, "Email", "<input type=\"password\""},
        {{"Numeric", "DateField"}, "Date", "<input type=\"number\""},
        {{"MultiLine", "Numeric"}, "Numeric", "<textarea"},
    };
    for (const Case& c : cases)
    {
        SField f(ElementType::TextEdit,
                 [&c](IAttributes& k)
                 {
                     for (const char* flag : c.flags)
                         k.addBool(flag, true);
                 });
        EXPECT_EQ(utf8(f.attributes(&grid)->getStringW("Type")), c.shown) << c.shown;
        // Searching backwards from position 0 can match at the very start only, so this tests that
        // the markup begins with the tag.
        EXPECT_EQ(f.written().html.rfind(c.tag, 0), 0u) << c.shown;
    }

    // Choosing a kind in the window sets that kind alone.
    SField f(ElementType::TextEdit,
             [](IAttributes& k)
             {
                 k.addBool("PasswordField", true);
                 k.addBool("EmailField", true);
             });
    auto shown = f.attributes(&grid);
    // Two flags are set at this point, and the window offers them as a single choice. Reading that
    // choice back has to clear the flags that were not chosen.
    shown->setEnum("Type", u"Numeric", nullptr);
    f.field->deserializeAttributes(shown.get(), &grid);
    EXPECT_EQ(f.written().html.rfind("<input type=\"number\"", 0), 0u);
    auto* edit = static_cast<WebDocumentNodeTextEdit*>(f.field);
    // The tag alone would not prove this, as number wins over a password flag that was left set.
    // The field is therefore asked directly.
    EXPECT_FALSE(edit->isPasswordField());
}

TEST(FormFields, NumbersOfTheTextInputAreClampedToTheirRanges)
{
    SField f(ElementType::TextEdit,
             [](IAttributes& k)
             {
                 k.addBool("Numeric", true);
                 // Both bounds fit 32 bits but lie outside the allowed range, which ends at
                 // 99999999 on either side of zero; they are moved to its ends and not rejected.
                 k.addInt("MinValue", -2000000000);
                 k.addInt("MaxValue", 2000000000);
                 k.addInt("MaxLength", -3);
             });
    // Read back through the pass without options, to see the numbers the field holds and not the
    // markup made from them.
    auto saved = f.attributes(nullptr);
    EXPECT_EQ(saved->getInt("MinValue"), -99999999);
    EXPECT_EQ(saved->getInt("MaxValue"), 99999999);
    // A negative length limit counts as no limit, and a field without a limit writes no key at
    // all.
    EXPECT_FALSE(saved->existsAttribute("MaxLength"));
}

} // namespace formfieldstest
