// What the property window decides without windows: the row and category of
// each attribute, the colour text, the numbered image lists, and how an edit
// reaches the selected elements and the undo history.

#include "ui/PageEditorTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "ui/properties/AdvancedSettingsSession.h"
#include "ui/colour/ColourText.h"
#include "ui/properties/ImageListEntries.h"
#include "ui/properties/PropertyEdit.h"
#include "ui/properties/PropertyRows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace propertyeditmodeltest
{
using kem::s32;
using kem::u32;
using kem::core::stringw;
using kem::io::IAttributes;

namespace
{
// Every pair becomes a string attribute, added in the order listed. A name given twice would be
// added twice, as nothing here looks for duplicates.
kem::RefPtr<IAttributes> attributesWith(const std::vector<std::pair<const char*, const char16_t*>>& texts)
{
    auto set = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    for (const auto& [name, text] : texts)
        set->addStringW(name, text);
    return set;
}

// The kind comes from the type first; the name counts for string attributes alone. So "Code" is a
// code row as EAT_STRING but an Integer row as EAT_INT. Names are matched with their case:
// "SoundFileName" gives a file row, "soundfilename" plain text. Arrays, matrices and user pointers
// get NoRow, which the grid must skip.
TEST(PropertyRows, EachAttributeTypeAndNameHasItsRow)
{
    using enum EPropertyRowKind;
    const struct
    {
        kem::io::AttributeType type;
        const char* name;
        EPropertyRowKind row;
    } cases[] = {
        {kem::io::EAT_INT, "Transparency", Integer},
        {kem::io::EAT_FLOAT, "LineHeight", Float},
        {kem::io::EAT_STRING, "Name", Text},
        {kem::io::EAT_STRING, "AdvancedSettings", Advanced},
        {kem::io::EAT_STRING, "Font", Font},
        {kem::io::EAT_STRING, "Code", Code},
        {kem::io::EAT_STRING, "BackgroundImage", FileName},
        {kem::io::EAT_STRING, "ImageFile12", FileName},
        {kem::io::EAT_STRING, "SoundFileName", FileName},
        {kem::io::EAT_STRING, "soundfilename", Text},
        {kem::io::EAT_BOOL, "UseHoverStyles", CheckBox},
        {kem::io::EAT_ENUM, "PositionType", Choice},
        {kem::io::EAT_COLOR, "BackgroundColor", Colour},
        {kem::io::EAT_COLORF, "BackgroundColor", Colour},
        {kem::io::EAT_VECTOR3D, "Offset", Text},
        {kem::io::EAT_POSITION2D, "Position", Text},
        {kem::io::EAT_RECT, "Margin", Text},
        {kem::io::EAT_BINARY, "Data", Text},
        {kem::io::EAT_INT, "Code", Integer},
        {kem::io::EAT_STRINGWARRAY, "Texts", NoRow},
        {kem::io::EAT_FLOATARRAY, "Numbers", NoRow},
        {kem::io::EAT_MATRIX, "Transform", NoRow},
        {kem::io::EAT_USER_POINTER, "Pointer", NoRow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(propertyRowKind(c.type, c.name), c.row) << c.name << " of type " << c.type;
}

// The category hangs on the name of the one attribute that opens it, so an attribute further down,
// such as "BackgroundColor", yields an empty text. The comparison is exact: "Master Page " keeps
// its trailing blank.
TEST(PropertyRows, CategoriesStartBeforeTheirFirstAttribute)
{
    const struct
    {
        const char* name;
        const char16_t* category;
    } cases[] = {
        {"BackgroundMode", u"Background & Border"},
        {"PositionType", u"Position & Size"},
        {"Border", u"Border & Corners"},
        {"UseHoverStyles", u"Hover Colors"},
        {"UseMasterPage", u"Master Page "},
        {"MenuAnimations", u"Animations"},
        {"AdvancedSettings", u"Advanced Settings"},
        {"BackgroundColor", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(propertyCategoryBefore(c.name), stringw(c.category)) << c.name;

    // A category translated to nothing gets no row.
    const char16_t* translated = kem::texts::sPropertyWindowMasterPage;
    // The text is a global pointer shared with the other tests of the program. The check after it
    // is an EXPECT, not an ASSERT, so that a failure still reaches the line that puts the old text
    // back.
    kem::texts::sPropertyWindowMasterPage = u"";
    EXPECT_TRUE(propertyCategoryBefore("UseMasterPage").empty());
    kem::texts::sPropertyWindowMasterPage = translated;
}

// The text is read as hexadecimal after leading blanks and an optional 0x, and the alpha is then
// forced to FF. "80FF0000" thus loses its 80 and becomes 0xFFFF0000, and "  123" becomes
// 0xFF000123. At most eight digits count: of "FFFFFF12AB" the first eight are FFFFFF12, whose
// lower six digits give the colour FFFF12. Signs, a leading # and texts without a hex digit at the
// start give no colour.
TEST(ColourText, RowTextsBecomeOpaqueColoursAndTextsThatNameNoneAreRefused)
{
    const struct
    {
        const char16_t* text;
        std::optional<u32> colour;
    } cases[] = {
        {u"FF0000", 0xFFFF0000u}, {u"80FF0000", 0xFFFF0000u},  {u"00ff7f", 0xFF00FF7Fu},
        {u"  123", 0xFF000123u},  {u"0x00FF00", 0xFF00FF00u},  {u"FFFFFF12AB", 0xFFFFFF12u},
        {u"", std::nullopt},      {u"zz", std::nullopt},       {u"-1", std::nullopt},
        {u"+FF", std::nullopt},   {u"\u00E9AB", std::nullopt}, {u"#FF0000", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseColourText(c.text), c.colour) << stringw(c.text).size();

    // Formatting drops the alpha, here 80, and pads to six digits, so 00A0FF keeps its leading
    // zeros. A half-transparent colour that goes through its text therefore comes back opaque.
    EXPECT_EQ(formatColourText(0x80123456u), stringw(u"123456"));
    EXPECT_EQ(formatColourText(0xFF00A0FFu), stringw(u"00A0FF"));
}

// A bare "ImageFile" counts as entry 0, the same as "ImageFile0". The highest number taken is
// 1000000; one more is refused, as are 2147483648, which no s32 can hold, and longer digit runs
// that would overflow while being read. A sign, a trailing letter, another prefix or a null name
// gives no number.
TEST(ImageListEntries, EntryNumbersAreReadOnlyFromDigitsAndAreBounded)
{
    const struct
    {
        const char* name;
        std::optional<s32> number;
    } cases[] = {
        {"ImageFile", 0},
        {"ImageFile0", 0},
        {"ImageFile12", 12},
        {"ImageFile1000000", 1000000},
        {"ImageFile1000001", std::nullopt},
        {"ImageFile2147483648", std::nullopt},
        {"ImageFile99999999999999999999999", std::nullopt},
        {"ImageFile-1", std::nullopt},
        {"ImageFile1x", std::nullopt},
        {"ImageText1", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imageListEntryNumber(c.name), c.number) << (c.name ? c.name : "null");
}

// A move needs a filled neighbour on the chosen side. ImageFile0 can't go up, and ImageFile2 can't
// go down because ImageFile3 is the empty slot at the end of the list. Names that carry no valid
// entry number are refused too.
TEST(ImageListEntries, MovesSwapAnEntryWithItsNeighbour)
{
    const struct
    {
        const char* name;
        bool down;
        bool moved;
        std::vector<const char16_t*> files; // ImageFile0.. afterwards
    } cases[] = {
        {"ImageFile0", true, true, {u"b.png", u"a.png", u"c.png", u""}},
        {"ImageFile1", false, true, {u"b.png", u"a.png", u"c.png", u""}},
        {"ImageFile0", false, false, {u"a.png", u"b.png", u"c.png", u""}},
        {"ImageFile2", true, false, {u"a.png", u"b.png", u"c.png", u""}},
        {"ImageFile3", true, false, {u"a.png", u"b.png", u"c.png", u""}},
        {"ImageFile99999999999", true, false, {u"a.png", u"b.png", u"c.png", u""}},
        {"ImageText0", true, false, {u"a.png", u"b.png", u"c.png", u""}},
    };
    for (const auto& c : cases)
    {
        // Each case gets a fresh set, as a successful move changes it. The entries differ on
        // purpose: the third has no alternative text, and the fourth is empty.
        kem::RefPtr<IAttributes> set = attributesWith({{"ImageFile0", u"a.png"},
                                                       {"ImageText0", u"first"},
                                                       {"ImageAltText0", u"A"},
                                                       {"ImageFile1", u"b.png"},
                                                       {"ImageText1", u"second"},
                                                       {"ImageFile2", u"c.png"},
                                                       {"ImageText2", u"third"},
                                                       {"ImageFile3", u""}});
        EXPECT_EQ(moveImageListEntry(*set, c.name, c.down), c.moved) << c.name;
        // The files are compared after refused moves as well, so a refusal that had already
        // written one half of the swap would show here.
        for (u32 i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(set->getStringW(("ImageFile" + std::to_string(i)).c_str()), stringw(c.files[i]))
                << c.name << " entry " << i;
        if (c.moved)
        {
            // The texts move along; an alternative text without partner stays.
            EXPECT_EQ(set->getStringW("ImageText0"), stringw(u"second"));
            // Both entries have an ImageText, so these two swap. ImageAltText1 doesn't exist,
            // which is why ImageAltText0 stays where it is instead of being moved or lost.
            EXPECT_EQ(set->getStringW("ImageText1"), stringw(u"first"));
            EXPECT_EQ(set->getStringW("ImageAltText0"), stringw(u"A"));
        }
    }
}

// Three paths starting at entry 2 overwrite entries 2 and 3 and append entry 4, so the set grows
// from four attributes to five. The entries before the chosen one keep their files.
TEST(ImageListEntries, SeveralFilesFillTheListFromTheChosenEntryOn)
{
    kem::RefPtr<IAttributes> set =
        attributesWith({{"ImageFile0", u"a"}, {"ImageFile1", u"b"}, {"ImageFile2", u"c"}, {"ImageFile3", u"d"}});
    kem::core::array<stringw> paths;
    for (const char16_t* path : {u"x", u"y", u"z"})
        paths.push_back(path);
    ASSERT_TRUE(setImageListFiles(*set, "ImageFile2", paths));
    EXPECT_EQ(set->getAttributeCount(), 5u);
    for (const auto& [key, value] :
         {std::pair{"ImageFile0", u"a"}, std::pair{"ImageFile1", u"b"}, std::pair{"ImageFile2", u"x"},
          std::pair{"ImageFile3", u"y"}, std::pair{"ImageFile4", u"z"}})
        EXPECT_EQ(set->getStringW(key), stringw(value)) << key;

    // 4294967296 is two to the power of 32 and would become 0 if cut to 32 bits. The name must be
    // refused before anything is written, or the list would be filled from its first entry.
    EXPECT_FALSE(setImageListFiles(*set, "ImageFile4294967296", paths));
    EXPECT_EQ(set->getAttributeCount(), 5u);
}

// Three boxes and one other element on a page, the undo history's clock in
// the test's hand.
class PropertyEdits : public ::testing::Test
{
protected:
    // The boxes stand at x 10, 110 and 210 and share one colour, so a box that an edit missed or
    // hit by mistake shows by its colour alone.
    PropertyEdits()
    {
        for (int i = 0; i < 3; ++i)
            boxes.push_back(page.box(10 + 100 * i, 10, 80, 40, 0xFF102030));
        UndoManager::get(true)->setClock(&clock);
    }
    // The history goes first, while the page and its boxes still exist: the members are destroyed
    // only after this body has run. Its clock and steps don't reach the next test either.
    ~PropertyEdits() override { UndoManager::destroyInstance(); }

    static u32 clock() { return now; }

    // The full serialised state, not the grid's set. It also reveals changes to attributes that
    // the property window doesn't show.
    kem::RefPtr<IAttributes> stateOf(WebHierarchicalElement& element)
    {
        auto state = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        element.serializeAttributes(state.get(), nullptr);
        return state;
    }

    // The grid set of the first box with one colour row changed, as the
    // window writes it.
    kem::RefPtr<IAttributes> withBackground(u32 argb, s32& index)
    {
        // The snapshot is a set of its own, so changing the colour in it leaves the box as it is
        // until the set is applied. The index goes out through the parameter because an edit names
        // its attribute by position.
        kem::RefPtr<IAttributes> set = takePropertySnapshot(*boxes[0], false);
        index = set->findAttribute("BackgroundColor");
        set->setColor(index, argb);
        return set;
    }

    // The target is the first box in each edit; further elements come from the fixture's
    // selection, which is empty unless a test fills it. The result tells whether the edit was
    // accepted, not whether it changed a value.
    bool edit(IAttributes& set, s32 index, bool merge)
    {
        SPropertyEdit change;
        change.target = boxes[0];
        change.attributes = &set;
        change.index = index;
        change.mergeRepeated = merge;
        change.others = &selection;
        return applyPropertyEdit(change);
    }

    u32 steps() const { return UndoManager::get(true)->getUndoSteps().size(); }

    // Static, because the clock is a plain function without an object. The value carries on from
    // one test to the next, so tests should rely on the time passed and not on the absolute
    // number.
    static inline u32 now = 100000;
    editortest::SitePage page;
    std::vector<WebDocumentNode*> boxes;
    kem::core::array<WebHierarchicalElement*> selection;
};

// The target is itself part of the selection. Two records in the step, one for each selected box,
// show that the target isn't recorded a second time and that the element without the attribute
// gets no record.
TEST_F(PropertyEdits, AnEditReachesEverySelectedElementWithTheAttributeInOneUndoStep)
{
    // An element whose grid set lacks the attribute keeps its state.
    WebHierarchicalElement* other = nullptr;
    // The element is looked for at run time, so the test goes on working when one of these classes
    // gains a background colour. It fails with a message only when all four have one.
    for (ElementTypeCode code : {ElementType::TextNode, ElementType::Image, ElementType::Shape, ElementType::Heading})
    {
        WebHierarchicalElement* made = createElementByType(code, page.page, nullptr);
        // Gives up the creator's reference. The page, as parent, keeps the element alive for the
        // use below.
        made->drop();
        if (!takePropertySnapshot(*made, false)->existsAttribute("BackgroundColor"))
        {
            other = made;
            break;
        }
    }
    ASSERT_NE(other, nullptr) << "every element class shows a background colour";
    for (WebHierarchicalElement* element :
         {static_cast<WebHierarchicalElement*>(boxes[0]), static_cast<WebHierarchicalElement*>(boxes[1]), other})
        selection.push_back(element);
    kem::RefPtr<IAttributes> otherBefore = stateOf(*other);

    s32 index = -1;
    kem::RefPtr<IAttributes> set = withBackground(0xFF00FF00, index);
    ASSERT_TRUE(edit(*set, index, false));

    EXPECT_EQ(boxes[0]->getBackgroundColor(), 0xFF00FF00u);
    EXPECT_EQ(boxes[1]->getBackgroundColor(), 0xFF00FF00u);
    EXPECT_EQ(boxes[2]->getBackgroundColor(), 0xFF102030u) << "not selected";
    EXPECT_TRUE(sameAttributes(*otherBefore, *stateOf(*other)));
    ASSERT_EQ(steps(), 1u);
    EXPECT_EQ(UndoManager::get(true)->getNewestStep()->getRecordCount(), 2u);

    UndoManager::get(true)->undo();
    EXPECT_EQ(boxes[0]->getBackgroundColor(), 0xFF102030u);
    EXPECT_EQ(boxes[1]->getBackgroundColor(), 0xFF102030u);
}

// Two changes fold only if merging is asked for and they lie close together: 400 and 999 ms apart
// leave one step, 1500 ms apart two. Without merging, 400 ms also gives two. The third change
// comes 5000 ms later and adds a step in every case.
TEST_F(PropertyEdits, RepeatedColourChangesWithinASecondFoldIntoOneStep)
{
    const struct
    {
        u32 later;
        bool merge;
        u32 steps;
    } cases[] = {{400, true, 1}, {999, true, 1}, {1500, true, 2}, {400, false, 2}};
    for (const auto& c : cases)
    {
        UndoManager::get(true)->clear();
        s32 index = -1;
        edit(*withBackground(0xFF000001, index), index, c.merge);
        now += c.later;
        edit(*withBackground(0xFF000002, index), index, c.merge);
        EXPECT_EQ(steps(), c.steps) << c.later << " ms later, merging " << c.merge;
        now += 5000;
        edit(*withBackground(0xFF000003, index), index, c.merge);
        EXPECT_EQ(steps(), c.steps + 1) << "a change seconds later stays apart";

        // Undoing everything must lead back to the colour before the first change, which shows
        // that a folded step keeps the oldest state. It also gives the next case its starting
        // colour, which clearing the history alone wouldn't restore.
        while (UndoManager::get(true)->canUndo())
            UndoManager::get(true)->undo();
        EXPECT_EQ(boxes[0]->getBackgroundColor(), 0xFF102030u);
    }
}

// The box already has this colour. The edit still counts as accepted, but no step may appear, or
// the user would have an undo that does nothing visible.
TEST_F(PropertyEdits, AnEditThatChangesNothingLeavesNoStep)
{
    s32 index = -1;
    ASSERT_TRUE(edit(*withBackground(0xFF102030, index), index, false));
    EXPECT_EQ(steps(), 0u);
    EXPECT_FALSE(UndoManager::get(true)->canUndo());
}

// Built by hand, because the fixture's edit() leaves recordUndo at its default. No other elements
// are named, so the target alone is written.
TEST_F(PropertyEdits, WithoutUndoTheEditIsWrittenAndNothingRecorded)
{
    s32 index = -1;
    kem::RefPtr<IAttributes> set = withBackground(0xFF00FF00, index);
    SPropertyEdit change;
    change.target = boxes[0];
    change.attributes = set.get();
    change.index = index;
    change.recordUndo = false;
    ASSERT_TRUE(applyPropertyEdit(change));
    EXPECT_EQ(boxes[0]->getBackgroundColor(), 0xFF00FF00u);
    EXPECT_EQ(steps(), 0u);
}

TEST_F(PropertyEdits, AdvancedSettingsBecomeOneStepWhenTheyChangedSomething)
{
    selection.push_back(boxes[0]);
    selection.push_back(boxes[1]);
    // The changing pass runs first and undoes its change at the end. The second pass therefore
    // starts from the original colours and expects them untouched.
    for (const bool changed : {true, false})
    {
        UndoManager::get(true)->clear();
        {
            // The session has to be opened before the elements are written to. The writes record
            // nothing, so the state from before them must be known already when commit() decides
            // whether there is a step to make.
            AdvancedSettingsSession session(boxes[0], &selection);
            // The dialog writes straight into the elements, recording nothing.
            if (changed)
                for (int i = 0; i < 2; ++i)
                    boxes[i]->setBackgroundColor(0xFF445566, nullptr);
            EXPECT_EQ(session.commit(), changed);
        }
        EXPECT_EQ(steps(), changed ? 1u : 0u) << "changed " << changed;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(boxes[i]->getBackgroundColor(), changed ? 0xFF445566u : 0xFF102030u) << "box " << i;
        if (changed)
        {
            // The first box is both the session's element and a member of the selection, and still
            // has a single record.
            EXPECT_EQ(UndoManager::get(true)->getNewestStep()->getRecordCount(), 2u) << "one record per element";
            UndoManager::get(true)->undo();
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(boxes[i]->getBackgroundColor(), 0xFF102030u);
        }
    }
}
} // namespace

} // namespace propertyeditmodeltest
