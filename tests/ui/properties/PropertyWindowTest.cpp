// The property window on the test's display: the rows it builds for the page
// and every element class, and an edit made through the grid's own change
// event, which must not rebuild the grid inside that event.

#include "ui/properties/PropertyWindow.h"
#include "core/attributes/AttributeLabels.h"
#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "elements/lines/WebDocumentLineNode.h"
#include "elements/lines/WebLinePoint.h"
#include "elements/table/WebDocumentNodeTable.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "model/site/WebDocument.h"
#include "render/wx/WxText.h"
#include "support/model/StoredAttributesElement.h"
#include "ui/PageEditorTestSupport.h"
#include "ui/colour/FloatColorSelectionTransientWindow.h"
#include "ui/properties/IPropertyDialogs.h"
#include "ui/properties/PropertyEdit.h"
#include "ui/properties/PropertyRows.h"
#include "ui/view/IViewDialogs.h"

#include <gtest/gtest.h>
#include <wx/propgrid/propgrid.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

namespace propertywindowtest
{
using kem::s32;
using kem::u32;
using kem::core::stringw;

namespace
{
using editortest::settle;
using editortest::settleUntil;

// The main window's part, refreshing the grid from updateViews as the main
// window does.
class GridHost : public editortest::FakeEditorHost
{
public:
    // Edits reach this while the grid's change event is still running, so refresh() is called from
    // inside that event, just the case in which the window has to put its rebuild off.
    void updateViews(bool, bool, bool, bool) override
    {
        ++viewUpdates;
        if (window)
            window->refresh();
    }
    // Set once the window exists and cleared before the frame is destroyed, so a late update
    // doesn't reach a window that is gone.
    PropertyWindow* window = nullptr;
};

// Answers at once from its fields instead of opening dialogs, which would wait for a user. Tests
// fill the answers beforehand and read afterwards what the window asked for.
class FakePropertyDialogs : public IPropertyDialogs
{
public:
    bool runAdvancedSettings(wxWindow*) override { return false; }
    // Replaces the code passed in and reports acceptance, so a test must set codeTyped first; left
    // empty, it would replace the code with nothing.
    bool editCode(wxWindow*, stringw& code, const stringw& note) override
    {
        noteShown = note;
        code = codeTyped;
        return true;
    }
    // The prepared list is returned whatever the window asked for. The wildcard and the choice of
    // one or several files are kept, as they are the part the window decides.
    kem::core::array<stringw> chooseFiles(wxWindow*, const stringw& wildcard, const stringw&, bool several) override
    {
        lastWildcard = wildcard;
        lastSeveral = several;
        return files;
    }
    stringw codeTyped;
    stringw noteShown;
    kem::core::array<stringw> files;
    stringw lastWildcard;
    bool lastSeveral = false;
};

// The messages the window shows the user.
class MessageRecorder : public IViewDialogs
{
public:
    bool editLink(wxWindow*, WebHyperlinkData*, WebHierarchicalElement*, bool, const AttachLink&) override
    {
        return false;
    }
    void showMessage(wxWindow*, const char16_t* text) override { shown.push_back(stringw(text)); }
    int askYesNoCancel(wxWindow*, const char16_t*) override { return 5101; }
    std::vector<stringw> shown;
};

// Puts a real property window into a shown frame and registers fakes for what it reaches through
// global slots. The members are set up before the constructor's body runs, so the host, dialogs
// and renderer are registered by the time the window is created.
class PropertyWindowFixture : public ::testing::Test
{
protected:
    PropertyWindowFixture()
    {
        wxtest::ensureGui();
        frame = new wxFrame(nullptr, wxID_ANY, "property window test");
        frame->SetClientSize(320, 700);
        window = new PropertyWindow(frame, 0, wxSize(320, 700), false, true, false, false);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(window, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        host.window = window;
        // Showing a frame only asks the display for it. Tests that read pixels or move the pointer
        // need it to be on the screen.
        settleUntil([this] { return frame->IsShownOnScreen(); });
    }
    ~PropertyWindowFixture() override
    {
        // The order matters. The host forgets the window first, then the frame goes, and only then
        // are the selection, labels and undo history cleared, so the window never outlives what it
        // shows.
        host.window = nullptr;
        frame->Destroy();
        // Destroy() on a frame only queues the deletion. The event loop has to run for it to
        // happen here, while the registered fakes still exist.
        settle();
        host.clear();
        // The labels are global. Those set by one test would otherwise name the rows of the next.
        kem::texts::clearPropertyLabels();
        UndoManager::destroyInstance();
    }

    // Called outside a grid event, so the rows are rebuilt at once and can be read right after it.
    // This rebuild counts too: tests that count rebuilds take their starting number afterwards.
    void select(WebHierarchicalElement* element)
    {
        host.setSelectedElement(element, true, true);
        window->refresh();
    }

    // The row of the attribute of that name in the shown element's set.
    wxPGProperty* rowOf(const char* name)
    {
        // The position is looked up in a fresh snapshot and used on the grid's rows, so both must
        // have the same attributes. After an edit, wait until no refresh is pending, then ask
        // again instead of keeping the old pointer. Something must be selected; null means that
        // the attribute is missing or has no row.
        kem::RefPtr<kem::io::IAttributes> set = takePropertySnapshot(*host.getSelectedElement(), false);
        const s32 index = set->findAttribute(name);
        return index < 0 ? nullptr : window->getRow(static_cast<u32>(index));
    }

    editortest::SitePage site;
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    // Each registration is declared after the object it points to. Members are destroyed in
    // reverse, so the slot is released before its object goes.
    ScopedRegistration<kem::render::WebRenderer> registeredRenderer{kem::render::globalRendererSlot, &renderer};
    GridHost host;
    ScopedRegistration<IEditorHost> registeredHost{editorHostSlot, &host};
    FakePropertyDialogs dialogs;
    ScopedRegistration<IPropertyDialogs> registeredDialogs{propertyDialogsSlot, &dialogs};
    MessageRecorder messages;
    ScopedRegistration<IViewDialogs> registeredMessages{viewDialogsSlot, &messages};
    wxFrame* frame = nullptr;
    // A child of the frame, which deletes it; the fixture must not.
    PropertyWindow* window = nullptr;
};

// The expected rows are worked out from a separate snapshot and propertyRowKind(), then compared
// with the grid position by position. The type name in each message tells which element class
// failed.
TEST_F(PropertyWindowFixture, ThePageAndEveryElementClassGetOneRowPerAttributeOfARowKind)
{
    std::vector<WebHierarchicalElement*> shown{site.page};
    for (ElementTypeCode code : {ElementType::TextNode,
                                 ElementType::Image,
                                 ElementType::Heading,
                                 ElementType::Shape,
                                 ElementType::FlexibleShape,
                                 ElementType::ResponsiveContainer,
                                 ElementType::Line,
                                 ElementType::MindMapRoot,
                                 ElementType::MultiPoly,
                                 ElementType::Form,
                                 ElementType::Button,
                                 ElementType::CheckBox,
                                 ElementType::RadioButton,
                                 ElementType::HiddenFormField,
                                 ElementType::ComboBox,
                                 ElementType::DatePicker,
                                 ElementType::TextEdit,
                                 ElementType::NamedAnchor,
                                 ElementType::ContentPlaceholder,
                                 ElementType::PasswordProtection})
    {
        WebHierarchicalElement* made = createElementByType(code, site.page, nullptr);
        ASSERT_NE(made, nullptr) << code;
        made->drop();
        shown.push_back(made);
    }
    // A mind-map node lives below the root.
    WebHierarchicalElement* node = createElementByType(ElementType::MindMapNode, shown.back(), nullptr);
    ASSERT_NE(node, nullptr);
    node->drop();
    shown.push_back(node);
    for (WebHierarchicalElement* element : shown)
    {
        select(element);
        kem::RefPtr<kem::io::IAttributes> set = takePropertySnapshot(*element, false);
        const std::string type = kem::core::stringc(getElementTypeDisplayName(element->getType())).c_str();
        // The count includes attributes without a row: they keep their position and hold null.
        // That is what lets an attribute's index serve as its row number.
        ASSERT_EQ(window->getRowCount(), set->getAttributeCount()) << type;
        u32 shownRows = 0;
        for (u32 i = 0; i < set->getAttributeCount(); ++i)
        {
            const char* name = set->getAttributeName(static_cast<s32>(i));
            const bool hasRow =
                propertyRowKind(set->getAttributeType(static_cast<s32>(i)), name) != EPropertyRowKind::NoRow;
            // An ASSERT, as the label is read through this pointer next.
            ASSERT_EQ(window->getRow(i) != nullptr, hasRow) << type << ": " << name;
            if (hasRow)
            {
                // No translations are set in this test, so the label is the attribute's own name.
                EXPECT_EQ(kem::render::fromWx(window->getRow(i)->GetLabel()), stringw(name)) << type;
                ++shownRows;
            }
        }
        // Guards against passing on nothing: a class whose attributes all had no row would satisfy
        // the comparisons above.
        EXPECT_GE(shownRows, 3u) << type;
        // The Type row belongs to no attribute and isn't counted by getRowCount(), so it is found
        // by its name in the grid. It is disabled because it only informs.
        wxPGProperty* typeRow = window->GetGrid()->GetPropertyByName("Type");
        ASSERT_NE(typeRow, nullptr) << type;
        EXPECT_FALSE(typeRow->IsEnabled());
        // A page names its kind, though it takes children as a layout
        // container does.
        if (element == site.page)
        {
            EXPECT_EQ(kem::render::fromWx(typeRow->GetValueAsString()),
                      stringw(getElementTypeDisplayName(element->getType())));
        }
    }

    // Nothing selected: an empty grid, without the Type row.
    select(nullptr);
    EXPECT_EQ(window->getRowCount(), 0u);
    EXPECT_EQ(window->GetGrid()->GetPropertyByName("Type"), nullptr);
}

TEST_F(PropertyWindowFixture, AColourChangedInTheGridIsOneUndoStepAndTheGridIsRebuiltAfterTheEvent)
{
    WebDocumentNode* box = site.box(10, 10, 80, 40, 0xFF102030);
    select(box);
    wxPGProperty* colour = rowOf("BackgroundColor");
    ASSERT_NE(colour, nullptr);
    const u32 rebuilt = window->getRebuildCount();

    // ChangePropertyValue sends the grid's change event, as typing does.
    ASSERT_TRUE(window->GetGrid()->ChangePropertyValue(colour, wxString("00FF7F")));
    // The grid is still working with the changed property when the event returns to it. A rebuild
    // at this point would take that property away, so the request may only be noted.
    EXPECT_EQ(window->getRebuildCount(), rebuilt) << "rebuilt inside the change event";
    EXPECT_TRUE(window->isRefreshPending());
    EXPECT_EQ(host.viewUpdates, 1);
    EXPECT_EQ(box->getBackgroundColor(), 0xFF00FF7Fu);
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), 1u);

    ASSERT_TRUE(settleUntil([this] { return !window->isRefreshPending(); }));
    // The count rises by exactly one, although the host's updateViews() asks for a refresh as well
    // as the window's own handling of the edit may.
    EXPECT_EQ(window->getRebuildCount(), rebuilt + 1) << "the requests of one event make one rebuild";
    EXPECT_EQ(rowOf("BackgroundColor")->GetValueAsString(), "00FF7F");

    UndoManager::get(true)->undo();
    EXPECT_EQ(box->getBackgroundColor(), 0xFF102030u);
}

// The line's style, arrowhead and drawing rows have no labels: they are
// number rows. Choosing 0 (straight) for a line with waypoints removes them
// in the same undo step, so the row then shows the choice.
TEST_F(PropertyWindowFixture, ChoosingTheStraightLineStyleRemovesTheWaypointsInOneStep)
{
    // Made with two waypoints, the line reports style 2, the spline. Without them the test
    // couldn't tell whether choosing the straight style removes anything.
    auto* line = static_cast<WebDocumentLineNode*>(createElementByType(ElementType::Line5, site.page, nullptr));
    line->drop();
    for (const kem::core::position2di at : {kem::core::position2di(40, 60), kem::core::position2di(90, 10)})
    {
        auto* waypoint = static_cast<WebLinePoint*>(createElementByType(ElementType::LinePoint, line, nullptr));
        waypoint->drop();
        waypoint->setPos(at);
    }
    select(line);
    for (const char* name : {"LineStyle", "ArrowHead", "DrawMode"})
    {
        ASSERT_NE(rowOf(name), nullptr) << name;
        // A row with named choices would be of another property class, so the cast tells the two
        // apart.
        EXPECT_NE(dynamic_cast<wxIntProperty*>(rowOf(name)), nullptr) << name;
    }
    wxPGProperty* style = rowOf("LineStyle");
    EXPECT_EQ(style->GetValueAsString(), "2");
    EXPECT_NE(rowOf("ArrowHeadSize"), nullptr);
    EXPECT_EQ(rowOf("StartArrowHeadSize"), nullptr);
    EXPECT_EQ(rowOf("FromID"), nullptr);

    // The property holds a long, so the value is passed as one.
    ASSERT_TRUE(window->GetGrid()->ChangePropertyValue(style, wxVariant(0L)));
    EXPECT_EQ(line->getLineStyle(), WebDocumentLineNode::ELS_STRAIGHT);
    EXPECT_EQ(line->countChildrenOfTypeExact(ElementType::LinePoint), 0);
    // Changing the style and removing the waypoints must share this single step. Otherwise one
    // undo would bring back a spline without its points, or points on a straight line.
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), 1u);
    ASSERT_TRUE(settleUntil([this] { return !window->isRefreshPending(); }));
    EXPECT_EQ(rowOf("LineStyle")->GetValueAsString(), "0");

    UndoManager::get(true)->undo();
    EXPECT_EQ(line->getLineStyle(), WebDocumentLineNode::ELS_SPLINE);
    EXPECT_EQ(line->countChildrenOfTypeExact(ElementType::LinePoint), 2);
}

// The grid itself accepts the text, hence the true result; it is the window that finds no colour
// in it. The element keeps its value, no step is made, and the rebuild afterwards replaces "-1" in
// the row by the old colour.
TEST_F(PropertyWindowFixture, AColourTextThatNamesNoColourKeepsTheOldColour)
{
    WebDocumentNode* box = site.box(10, 10, 80, 40, 0xFF102030);
    select(box);
    ASSERT_TRUE(window->GetGrid()->ChangePropertyValue(rowOf("BackgroundColor"), wxString("-1")));
    ASSERT_TRUE(settleUntil([this] { return !window->isRefreshPending(); }));
    EXPECT_EQ(box->getBackgroundColor(), 0xFF102030u);
    EXPECT_FALSE(UndoManager::get(true)->canUndo());
    EXPECT_EQ(rowOf("BackgroundColor")->GetValueAsString(), "102030");
}

// What is typed into a row of numbers: every part must be a number, or the
// row stays as it was and the user is told why; a number beyond the row's
// range comes to its end, and no part moves to another's place.
struct STypedNumbers
{
    const char* name;
    // Given to the grid as one text for the whole row, even where the attribute has several parts.
    const char* typed;
    // The attribute's text after the edit; "" when it stays as it was.
    const char* stored;
    // A word of the message the user is shown; none when it is taken.
    const char16_t* told;
};

// Cases run one after another on the same two elements, so each refused text is compared with the
// value the cases before it left, not with a default.
TEST_F(PropertyWindowFixture, NumbersTypedIntoRowsAreTakenWholeOrRefusedWithAMessage)
{
    // Numbers are limited part by part: "-5, 7, 99999999999, 3" becomes "0, 7, 1000000, 3", with 7
    // and 3 left in their places. One bad part refuses the whole text, so "-5, x, 99999999999, 3"
    // stores nothing. A size goes down to 1 and a transparency runs from 0 to 100. A px suffix is
    // dropped, a percent sign kept, and a blank separates parts as a comma does.
    const STypedNumbers cases[] = {
        {"Size", "abc, xyz", "", u"\"abc\" is not a number"},
        {"Size", "120", "", u"2 numbers"},
        {"Size", "120px, auto", "120, auto", nullptr},
        {"Size", "0, auto", "1, auto", nullptr},
        {"Size", "50%, auto", "50%, auto", nullptr},
        {"Position", "-100, -100", "0, 0", nullptr},
        {"Position", "30 40", "30, 40", nullptr},
        {"Position", "30, 4x", "", u"\"4x\" is not a number"},
        {"Padding", "-5, x, 99999999999, 3", "", u"\"x\" is not a number"},
        {"Padding", "-5, 7, 99999999999, 3", "0, 7, 1000000, 3", nullptr},
        {"Padding", "1, 2, 3", "", u"4 numbers"},
        {"Transparency", "abc", "", u"\"abc\" is not a number"},
        {"Transparency", "99999999999", "100", nullptr},
        {"Transparency", "-7", "0", nullptr},
    };
    WebDocumentNode* box = site.box(10, 10, 80, 40, 0xFF102030);
    auto* text = static_cast<WebDocumentNode*>(createElementByType(ElementType::TextNode, site.page, nullptr));
    text->drop();
    for (const STypedNumbers& typed : cases)
    {
        // Padding is tried on the text element, the other rows on the box.
        WebHierarchicalElement* element = std::string(typed.name) == "Padding" ? text : box;
        select(element);
        const stringw before = takePropertySnapshot(*element, false)->getStringW(typed.name);
        const std::size_t messagesBefore = messages.shown.size();
        wxPGProperty* row = rowOf(typed.name);
        ASSERT_NE(row, nullptr) << typed.name;
        // The result is left unread on purpose. Whether the text was taken is judged by what the
        // element holds afterwards and by the messages.
        window->GetGrid()->ChangePropertyValue(row, wxString(typed.typed));
        ASSERT_TRUE(settleUntil([this] { return !window->isRefreshPending(); }));
        const stringw after = takePropertySnapshot(*element, false)->getStringW(typed.name);
        const std::string shown = kem::core::stringc(after).c_str();
        if (typed.told)
        {
            EXPECT_EQ(after, before) << typed.name << " " << typed.typed << " stored " << shown;
            // Exactly one message for each refusal, and an ASSERT because the last message is read
            // next.
            ASSERT_EQ(messages.shown.size(), messagesBefore + 1) << typed.name << " " << typed.typed;
            EXPECT_NE(std::u16string_view(messages.shown.back().c_str()).find(typed.told), std::u16string_view::npos)
                << kem::core::stringc(messages.shown.back()).c_str();
        }
        else
        {
            // Values brought into range are taken silently: a clamped number is no reason for a
            // message.
            EXPECT_EQ(shown, typed.stored) << typed.name << " " << typed.typed;
            EXPECT_EQ(messages.shown.size(), messagesBefore) << typed.name << " " << typed.typed;
        }
        // The row shows what the element holds.
        EXPECT_EQ(kem::render::fromWx(rowOf(typed.name)->GetValueAsString()), after) << typed.name;
    }
}

// Looking up an edited row by its label would find the wrong attribute here, as both rows are
// called "Farbe". The labels are set before the element is selected, since the rows take them when
// they are built.
TEST_F(PropertyWindowFixture, RowsShowTranslatedLabelsAndEditTheAttributeAtTheirPosition)
{
    // Two attributes under one label: only the row's position tells them
    // apart.
    kem::texts::setPropertyLabel("BackgroundColor", u"Farbe");
    kem::texts::setPropertyLabel("BorderColor", u"Farbe");
    WebDocumentNode* box = site.box(10, 10, 80, 40, 0xFF102030);
    // Gives the box a border, so that its colour is among the rows shown.
    box->setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
    select(box);
    wxPGProperty* border = rowOf("BorderColor");
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(rowOf("BackgroundColor")->GetLabel(), "Farbe");
    EXPECT_EQ(border->GetLabel(), "Farbe");

    ASSERT_TRUE(window->GetGrid()->ChangePropertyValue(border, wxString("0000FF")));
    // The background is checked first: it is the attribute that would have changed if the edit had
    // gone by label.
    EXPECT_EQ(box->getBackgroundColor(), 0xFF102030u);
    kem::RefPtr<kem::io::IAttributes> set = takePropertySnapshot(*box, false);
    EXPECT_EQ(set->getColor("BorderColor"), 0xFF0000FFu);
}

// Code is stored exactly as the user gave it, typographic quotes and all,
// whether typed into the row or into the code dialog.
TEST_F(PropertyWindowFixture, TheCodeRowStoresTheCodeAsEntered)
{
    // Written with escapes so that the text doesn't depend on the encoding of the source. It mixes
    // opening and closing quotes in both directions with umlauts, so straightening the quotes or
    // narrowing the characters would change it.
    const stringw entered(u"<p class=\u201Cnote\u201D>\u2018Gr\u00FC\u00DFe\u2019 \u201Ehier\u201C</p>");
    // This element keeps a plain attribute set that the test can reach, so "Code" can be added and
    // read back without an element class of its own.
    auto* element = new StoredAttributesElement(ElementType::Unknown, site.page, nullptr);
    element->drop();
    element->stored().addStringW("Code", u"<p>old</p>");
    for (const bool inDialog : {true, false})
    {
        SCOPED_TRACE(inDialog ? "code dialog" : "typed into the row");
        // Put back before each pass. Otherwise the second pass would pass on the text the first
        // one had stored.
        element->stored().setStringW("Code", u"<p>old</p>");
        select(element);
        wxPGProperty* code = rowOf("Code");
        ASSERT_NE(code, nullptr);
        if (inDialog)
        {
            dialogs.codeTyped = entered;
            // Runs the fake dialog, which hands back codeTyped at once, so the stored code can be
            // checked right after the call.
            window->editRowInDialog(code);
        }
        else
            ASSERT_TRUE(window->GetGrid()->ChangePropertyValue(code, kem::render::toWx(entered)));
        EXPECT_EQ(element->stored().getStringW("Code"), entered);
        ASSERT_TRUE(settleUntil([this] { return !window->isRefreshPending(); }));
    }
}

// Shows that a value chosen in a dialog takes the same way as a typed one: it goes to the whole
// selection and one undo takes it back everywhere.
TEST_F(PropertyWindowFixture, AFileChosenForABackgroundImageReachesEverySelectedElementInOneStep)
{
    std::vector<WebDocumentNode*> boxes;
    for (int i = 0; i < 3; ++i)
    {
        boxes.push_back(site.box(10 + 100 * i, 10, 80, 40, 0xFF102030));
        // The mode makes the image attribute part of what the grid shows; the ASSERT on its row
        // below depends on it.
        boxes.back()->setBackgroundMode(WebDocumentNode::EBM_IMAGE, nullptr);
    }
    // The first box is selected alone to build the rows, then all three are put into the
    // selection. The edit starts from the row of the first and has to reach the others.
    select(boxes[0]);
    for (WebDocumentNode* box : boxes)
        host.addToSelection(box);
    wxPGProperty* image = rowOf("BackgroundImage");
    ASSERT_NE(image, nullptr);
    dialogs.files.push_back(u"/pictures/sky.png");

    window->editRowInDialog(image);
    EXPECT_EQ(dialogs.lastWildcard, stringw(kem::texts::sImageFileLoadDialogExtensions));
    // A background image is a single file. Several may be chosen only where a numbered list can
    // take them.
    EXPECT_FALSE(dialogs.lastSeveral);
    for (WebDocumentNode* box : boxes)
        EXPECT_EQ(takePropertySnapshot(*box, false)->getStringW("BackgroundImage"), stringw(u"/pictures/sky.png"));
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), 1u);
    UndoManager::get(true)->undo();
    for (WebDocumentNode* box : boxes)
        EXPECT_TRUE(takePropertySnapshot(*box, false)->getStringW("BackgroundImage").empty());
}
} // namespace

namespace
{
// While the popup is open the row shows the colour chosen last, its text
// and its swatch, as the canvas does.
TEST_F(PropertyWindowFixture, TheColourRowFollowsThePopupWhileItIsOpen)
{
    WebDocumentNode* box = site.box(10, 10, 80, 40, 0xFF102030);
    select(box);
    const s32 index = takePropertySnapshot(*box, false)->findAttribute("BackgroundColor");
    wxPropertyGrid* grid = window->GetGrid();
    // Counts the pixels of one colour in the row's band of a fresh screenshot. The row is looked
    // up at each call, as it may have been rebuilt meanwhile.
    const auto swatchPixels = [&](u32 rgb)
    {
        const wxRect band = grid->GetPropertyRect(rowOf("BackgroundColor"), rowOf("BackgroundColor"));
        const wxImage shot = editortest::screenPixels(grid);
        int count = 0;
        // The band is cut to the screenshot, as a row may lie partly outside the visible grid.
        // GetBottom() names the last line inside the rectangle, hence the one added.
        for (int y = std::max(band.y, 0); y < std::min(band.GetBottom() + 1, shot.GetHeight()); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x)
                count += editortest::rgbAt(shot, x, y) == rgb;
        return count;
    };
    window->openColourChooser(index);
    FloatColorSelectionTransientWindow* popup = window->getColourPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(settleUntil([popup] { return popup->IsShownOnScreen(); }));
    // The colour must not be in the row beforehand, or finding it later would prove nothing.
    EXPECT_EQ(swatchPixels(0x13A65C), 0);

    // The new colour is given as exact fractions of 255, so it comes back as the bytes 13, A6 and
    // 5C. The second one is the old colour: 0.0627 times 255 is about 16, which is 10 in
    // hexadecimal, and the others give 20 and 30.
    window->onColorChanged({0x13 / 255.0f, 0xA6 / 255.0f, 0x5C / 255.0f, 1.0f}, {0.0627f, 0.1255f, 0.1882f, 1.0f});
    EXPECT_EQ(box->getBackgroundColor(), 0xFF13A65Cu);
    EXPECT_TRUE(popup->IsShown());
    // Read without letting the event loop run first: the row must already follow the change when
    // the call returns, with the popup still open.
    EXPECT_EQ(rowOf("BackgroundColor")->GetValueAsString(), "13A65C");
    EXPECT_GT(swatchPixels(0x13A65C), 20) << "the row's swatch shows the old colour";
    EXPECT_TRUE(popup->IsShown());
    popup->Dismiss();
}

TEST_F(PropertyWindowFixture, ColourPopupChangesFoldIntoOneStepAndTheClickThatClosedItDoesNotReopenIt)
{
    WebDocumentNode* box = site.box(10, 10, 80, 40, 0xFF102030);
    select(box);
    const s32 index = takePropertySnapshot(*box, false)->findAttribute("BackgroundColor");
    // Both changes come within the second, whatever the machine's load.
    UndoManager::get(true)->setClock([]() -> u32 { return 5000; });
    window->openColourChooser(index);
    FloatColorSelectionTransientWindow* popup = window->getColourPopup();
    ASSERT_NE(popup, nullptr);
    settle();
    EXPECT_TRUE(popup->IsShown());

    // As the pane reports them, each change with the one before.
    window->onColorChanged({1.0f, 0.0f, 0.0f, 1.0f}, {0.0627f, 0.1255f, 0.1882f, 1.0f});
    // The second change starts from the red that the first one set. The history folds them, so
    // undo must skip the red and go back to the colour before both.
    window->onColorChanged({0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(box->getBackgroundColor(), 0xFF0000FFu);
    EXPECT_EQ(host.editorRepaints, 2) << "the canvas follows every change";
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), 1u);

    // The button's click arrives right after the dismissal it caused.
    popup->Dismiss();
    // Called with no events handled in between, as the click on the row's button would come. It
    // must be ignored; without that the button could never close the popup.
    window->openColourChooser(index);
    EXPECT_EQ(window->getColourPopup(), nullptr) << "reopened by the click that closed it";
    ASSERT_TRUE(settleUntil([this] { return !window->isRefreshPending(); }));
    EXPECT_EQ(rowOf("BackgroundColor")->GetValueAsString(), "0000FF");
    // Ignoring the click must not last: once the events have been handled, the same request opens
    // a popup again.
    window->openColourChooser(index);
    EXPECT_NE(window->getColourPopup(), nullptr);

    UndoManager::get(true)->undo();
    EXPECT_EQ(box->getBackgroundColor(), 0xFF102030u);
}
} // namespace

namespace
{
// The table shows its padding and spacing, a cell its vertical alignment;
// each edit in the grid is one undo step.
// "Layout Container" is the palette's rich text that takes children; the
// other kinds that take children are named as what they are.
TEST_F(PropertyWindowFixture, TheTypeRowNamesLayoutContainerOnlyForTheRichTextThatTakesChildren)
{
    auto* table = static_cast<WebDocumentNodeTable*>(createElementByType(ElementType::Table, site.page, nullptr));
    table->drop();
    // One row and one column give the table a single cell, used below as its first child.
    table->createCells(1, 1);
    WebHierarchicalElement* form = createElementByType(ElementType::Form, site.page, nullptr);
    form->drop();
    auto* container = static_cast<WebDocumentNode*>(createElementByType(ElementType::TextNode, site.page, nullptr));
    container->drop();
    // This flag is the only difference from the plain text element made next, so the two names
    // below depend on it alone.
    container->setAcceptsDraggedLayoutChildren(true);
    WebHierarchicalElement* text = createElementByType(ElementType::TextNode, site.page, nullptr);
    text->drop();
    const std::pair<WebHierarchicalElement*, const char*> cases[] = {
        {site.page, "Page"},
        {*table->getChildren().begin(), "TableCell"},
        {form, "Web Form"},
        {text, "Text"},
        {container, "Layout Container"},
    };
    for (const auto& [element, typeName] : cases)
    {
        select(element);
        wxPGProperty* typeRow = window->GetGrid()->GetPropertyByName("Type");
        ASSERT_NE(typeRow, nullptr) << typeName;
        EXPECT_EQ(typeRow->GetValueAsString(), typeName);
    }
}

// A page or folder name longer than a file system holds, typed into the
// Name row, is refused and the user is told why; the row shows the old name.
TEST_F(PropertyWindowFixture, ANameNoFileSystemHoldsIsRefusedWithAMessage)
{
    // Takes the place of the fixture's recorder for this test, so the messages arrive here and
    // messages stays empty.
    editortest::NotingViewDialogs told;
    ScopedRegistration<IViewDialogs> registered{viewDialogsSlot, &told};
    WebHierarchicalElement* folder = site.site->addFolder(nullptr, nullptr);
    // The same name appears under two attributes: a page shows it as "FileName", a folder as
    // "Name".
    for (const auto& [named, row] : {std::pair<WebHierarchicalElement*, const char*>{site.page, "FileName"},
                                     std::pair<WebHierarchicalElement*, const char*>{folder, "Name"}})
    {
        const wxString before = kem::render::toWx(named->getName());
        select(named);
        ASSERT_NE(rowOf(row), nullptr) << row;
        // The grid takes the change and returns true even though the name is refused. The refusal
        // shows in the element, the restored row and the message.
        ASSERT_TRUE(window->GetGrid()->ChangePropertyValue(rowOf(row), wxString(10000, 'n')));
        settle();
        EXPECT_EQ(kem::render::toWx(named->getName()), before);
        EXPECT_EQ(rowOf(row)->GetValueAsString(), before);
        ASSERT_EQ(told.messages.size(), 1u) << row;
        EXPECT_EQ(told.messages[0], "This name is too long: no file system can hold a file or folder of that name. "
                                    "Please choose a shorter name.");
        // Emptied for the folder's pass, which again expects exactly one message.
        told.messages.clear();
    }
}

// A cell whose text is cut off shows it whole in a tip, as it reads now: a
// tip left from a longer name before a rename would show a value the page
// no longer has.
TEST_F(PropertyWindowFixture, ATipShowsACutOffValueAsItIsNowAndNoneWhereTheValueFits)
{
    wxPropertyGrid* grid = window->GetGrid();
    // Moves the real pointer onto the value of the FileName row. The row is looked up anew each
    // time, because the selection before it rebuilds the grid.
    const auto pointAtName = [&]
    {
        wxPGProperty* name = rowOf("FileName");
        EXPECT_NE(name, nullptr);
        if (!name)
            return;
        grid->EnsureVisible(name);
        settle();
        // The rectangle counts from the top of the scrolled content, so the points below are
        // converted to window coordinates before the pointer goes there.
        const wxRect rect = grid->GetPropertyRect(name, name);
        const int middle = rect.y + rect.height / 2;
        const wxPoint inLabel = grid->CalcScrolledPosition(wxPoint(10, middle));
        const wxPoint inValue = grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() + 20, middle));
        // Along the row from its label to its value, as a user's pointer
        // goes, never leaving the grid.
        wxUIActionSimulator mouse;
        mouse.MouseMove(grid->ClientToScreen(inLabel));
        settle();
        mouse.MouseMove(grid->ClientToScreen(inValue));
        settle();
    };
    const wxString longName = "a-page-name-much-too-long-for-the-value-column-of-this-grid.html";
    site.page->setName(stringw(kem::render::fromWx(longName)));
    select(site.page);
    pointAtName();
    // The tip may come a moment after the pointer, so this waits for it. The text has to equal the
    // whole name, not the part that fits.
    EXPECT_TRUE(settleUntil([&] { return grid->GetToolTipText() == longName; })) << grid->GetToolTipText();

    site.page->setName(stringw(u"short.html"));
    select(site.page);
    pointAtName();
    // The pointer stands over the value again, but the short name fits. The tip must have been
    // cleared, not merely left unset, as the long name's was shown before.
    EXPECT_EQ(grid->GetToolTipText(), wxString()) << "the tip of the name before the rename";

    // A second long name after the cleared tip shows that the tip comes back and carries the
    // present name instead of the first one.
    const wxString otherLongName = "another-page-name-much-too-long-for-the-value-column-of-this-grid.html";
    site.page->setName(stringw(kem::render::fromWx(otherLongName)));
    select(site.page);
    pointAtName();
    EXPECT_TRUE(settleUntil([&] { return grid->GetToolTipText() == otherLongName; })) << grid->GetToolTipText();
}

TEST_F(PropertyWindowFixture, TableAndCellRowsEditTheirValuesInOneStepEach)
{
    auto* table = static_cast<WebDocumentNodeTable*>(createElementByType(ElementType::Table, site.page, nullptr));
    table->drop();
    table->createCells(2, 2);
    select(table);
    ASSERT_NE(rowOf("CellPadding"), nullptr);
    ASSERT_NE(rowOf("CellSpacing"), nullptr);
    ASSERT_TRUE(window->GetGrid()->ChangePropertyValue(rowOf("CellPadding"), 7));
    EXPECT_EQ(table->getCellPadding(), 7);
    // Each edit rebuilds the grid later, so the next row may only be fetched once that has
    // happened.
    ASSERT_TRUE(settleUntil([this] { return !window->isRefreshPending(); }));
    ASSERT_TRUE(window->GetGrid()->ChangePropertyValue(rowOf("CellSpacing"), 4));
    EXPECT_EQ(table->getCellSpacing(), 4);
    ASSERT_TRUE(settleUntil([this] { return !window->isRefreshPending(); }));

    auto* cell = static_cast<WebDocumentNodeTableCell*>(*table->getChildren().begin());
    select(cell);
    wxPGProperty* alignment = rowOf("CellVAlignment");
    ASSERT_NE(alignment, nullptr);
    EXPECT_EQ(rowOf("RowNumber"), nullptr) << "the table numbers its rows";
    // The row offers choices and takes the number of one: 1 is stored in the cell and shown as
    // "Center" after the rebuild.
    ASSERT_TRUE(window->GetGrid()->ChangePropertyValue(alignment, 1));
    EXPECT_EQ(cell->getCellVAlignment(), 1);
    ASSERT_TRUE(settleUntil([this] { return !window->isRefreshPending(); }));
    EXPECT_EQ(rowOf("CellVAlignment")->GetValueAsString(), "Center");

    UndoManager* undo = UndoManager::get(true);
    EXPECT_EQ(undo->getUndoSteps().size(), 3u);
    // The steps come back newest first, across two elements: the cell's alignment, then the
    // table's spacing and its padding. Each undo returns one value to what a new table has: 0, 1
    // and 3.
    undo->undo();
    EXPECT_EQ(cell->getCellVAlignment(), 0);
    undo->undo();
    EXPECT_EQ(table->getCellSpacing(), 1);
    undo->undo();
    EXPECT_EQ(table->getCellPadding(), 3);
}

// The logins belong to the project, not to the protection element, yet each
// edit of them in the grid is one undo step that restores the users, their
// hashes and the login page exactly, and leaves the project modified.
TEST_F(PropertyWindowFixture, LoginsEditedInTheGridAreOneUndoStepEachAndMarkTheProjectModified)
{
    WebHierarchicalElement* protection = createElementByType(ElementType::PasswordProtection, site.page, nullptr);
    protection->drop();
    // A reference into the project's own data, not a copy, so the checks below see what each edit,
    // undo and redo does to it.
    SPasswordProtectionData& logins = site.site->getPasswordProtectionData();
    select(protection);
    UndoManager* undo = UndoManager::get(true);

    // What the main window compares with the step saved last.
    std::vector<UndoStepSerial> states{undo->getLastCompletedStep()};
    const auto edit = [&](const char* row, const wxVariant& value)
    {
        ASSERT_NE(rowOf(row), nullptr) << row;
        ASSERT_TRUE(window->GetGrid()->ChangePropertyValue(rowOf(row), value));
        ASSERT_TRUE(settleUntil([this] { return !window->isRefreshPending(); }));
        // A change that reached the logins without a step of its own would leave this serial as it
        // was, and the project would count as saved.
        EXPECT_NE(undo->getLastCompletedStep(), states.back()) << row << ": the project is not modified";
        states.push_back(undo->getLastCompletedStep());
    };
    // There are no users yet: naming the first one creates it, with an empty password until the
    // next edit.
    edit("User 1", wxString("anna"));
    edit("Password 1", wxString("secret"));
    // A choice by position: 0 picks the site's page, and its id is what gets stored.
    edit("Password Page", 0);
    ASSERT_EQ(logins.users.size(), 1u);
    // Kept to compare after undo and redo. The text typed is not what is stored, so it can't serve
    // for the check.
    const stringw hash = logins.users[0].password;
    EXPECT_FALSE(hash.empty());
    EXPECT_EQ(logins.pageId, site.page->getId());
    EXPECT_EQ(undo->getUndoSteps().size(), 3u);

    undo->undo();
    // No page is chosen again, which is stored as -1. The user and the hash belong to earlier
    // steps and must remain.
    EXPECT_EQ(logins.pageId, -1);
    EXPECT_EQ(logins.users[0].password, hash);
    undo->undo();
    ASSERT_EQ(logins.users.size(), 1u);
    EXPECT_EQ(logins.users[0].userName, stringw(u"anna"));
    EXPECT_TRUE(logins.users[0].password.empty());
    undo->undo();
    EXPECT_TRUE(logins.users.empty());
    // With all three steps undone the serial is the first one again, so the project no longer
    // counts as modified.
    EXPECT_EQ(undo->getLastCompletedStep(), states.front());

    undo->redo();
    undo->redo();
    ASSERT_EQ(logins.users.size(), 1u);
    // Redo has to put back the stored value. Setting the password again from its text could give
    // another hash.
    EXPECT_EQ(logins.users[0].password, hash) << "redo keeps the very hash, not a new one";
    undo->redo();
    EXPECT_EQ(logins.pageId, site.page->getId());
}
} // namespace

} // namespace propertywindowtest
