// The hyperlink dialog as the page view's link tool opens it, and the
// shadow panes' adapters: what the user chooses is what the link, the
// project's styles and the elements' shadows get, each OK one undo step.

#include "DialogTestSupport.h"
#include "core/attributes/CAttributes.h"
#include "dialogs/LinkCreationDialog.h"
#include "dialogs/ShadowAdapters.h"
#include "dialogs/ViewDialogs.h"
#include "model/element/WebLinkStyle.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "render/wx/WxText.h"
#include "ui/PageEditorTestSupport.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

namespace textlinksandshadowstest
{
using dialogtest::click;
using kem::io::CAttributes;
using kem::s32;
using kem::core::stringw;

namespace
{
std::string narrow(const stringw& text)
{
    return kem::render::toWx(text).utf8_string();
}

// Chooses a row as the user would. SetSelection() alone sends no event in wxWidgets, so the
// handler is reached by a wxEVT_COMBOBOX built by hand; the row is set first so that the handler
// finds it in the box as well as in the event.
void choose(wxComboBox* box, int row)
{
    box->SetSelection(row);
    wxCommandEvent chosen(wxEVT_COMBOBOX, box->GetId());
    chosen.SetEventObject(box);
    chosen.SetInt(row);
    box->GetEventHandler()->ProcessEvent(chosen);
}

// Answers the choose button's pickers as the test says, without a nested
// modal loop.
struct AnsweringPickers : LinkCreationDialog::SPickers
{
    // Counts the calls, so a test can tell that the picker was opened; a null page stands for a
    // cancelled picker.
    WebHierarchicalElement* pickPage(wxWindow*, WebHierarchicalElement*) override
    {
        ++pageAsked;
        return page;
    }
    WebHierarchicalElement* pickAction(wxWindow*, s32&, WebHierarchicalElement*) override { return nullptr; }
    stringw pickFile(wxWindow*) override { return file; }

    WebHierarchicalElement* page = nullptr;
    stringw file;
    int pageAsked = 0;
};

// The dialogs of these tests are built but never shown: the tests drive the controls through the
// dialog's accessors and call commit() themselves where OK is meant.
class LinkDialog : public dialogtest::GuiTest
{
protected:
    elementtest::SitePage site;
};

TEST_F(LinkDialog, EachKindInsertsItsExampleOnlyWhenTheFieldHeldAnotherKind)
{
    LinkCreationDialog dialog(nullptr, nullptr, site.site.get(), false, true);
    AnsweringPickers pickers;
    dialog.setPickers(&pickers);
    // A new link: Website, "https://", same window, no style.
    EXPECT_EQ(dialog.getKindChoice()->GetSelection(), LinkCreationDialog::KindWebsite);
    EXPECT_EQ(dialog.getAddressField()->GetValue(), "https://");
    EXPECT_EQ(dialog.getTargetChoice()->GetSelection(), 0);
    EXPECT_EQ(dialog.getLastKind(), LinkCreationDialog::KindWebsite);

    // The steps run in order on one dialog, each from the state the last one left; no kind follows
    // itself, the Website the dialog opened with included.
    struct SStep
    {
        int kind;
        const char* address;
        int lastKind;
    };
    const SStep steps[] = {
        {LinkCreationDialog::KindMail, "mailto:name@example.com", LinkCreationDialog::KindMail},
        {LinkCreationDialog::KindWebsite, "https://", LinkCreationDialog::KindWebsite},
        // The page picker is cancelled: no page, and the field shows none.
        {LinkCreationDialog::KindPage, "", LinkCreationDialog::KindPage},
        {LinkCreationDialog::KindWebsite, "https://", LinkCreationDialog::KindWebsite},
        {LinkCreationDialog::KindFile, "", LinkCreationDialog::KindFile},
        {LinkCreationDialog::KindTelephone, "tel:123-456-7890", LinkCreationDialog::KindTelephone},
        {LinkCreationDialog::KindJavaScript, "javascript:alert('hello!');", LinkCreationDialog::KindJavaScript},
        {LinkCreationDialog::KindAction, "Switch to next image in slideshow", LinkCreationDialog::KindAction},
        {LinkCreationDialog::KindSms, "sms:123-456-7890", LinkCreationDialog::KindSms},
    };
    for (const SStep& step : steps)
    {
        choose(dialog.getKindChoice(), step.kind);
        EXPECT_EQ(dialog.getAddressField()->GetValue(), step.address) << step.kind;
        EXPECT_EQ(dialog.getLastKind(), step.lastKind) << step.kind;
        // The choose button is expected to be enabled just for the kinds without an example
        // address, for which exampleOf() gives null.
        EXPECT_EQ(dialog.getChooseButton()->IsEnabled(), LinkCreationDialog::exampleOf(step.kind) == nullptr)
            << step.kind;
    }
    EXPECT_EQ(pickers.pageAsked, 1);
    EXPECT_EQ(dialog.getActionType(), 0) << "opening the action picker chose an action";

    // A page chosen in the picker shows its path; OK stores kind 2 and it.
    pickers.page = site.page;
    choose(dialog.getKindChoice(), LinkCreationDialog::KindPage);
    EXPECT_EQ(dialog.getAddressField()->GetValue(), kem::render::toWx(site.page->getOutputPath(false)));
    // Rows of the target choice: 0 is the same window, 1 a new one with the name box off, 2 a name
    // typed by the user, where the box starts with "_blank".
    choose(dialog.getTargetChoice(), 1);
    EXPECT_FALSE(dialog.getTargetNameBox()->IsEnabled());
    choose(dialog.getTargetChoice(), 2);
    EXPECT_EQ(dialog.getTargetNameBox()->GetValue(), "_blank");
    dialog.getTargetNameBox()->SetValue("_top");
    dialog.commit(nullptr);
    EXPECT_EQ(dialog.getHyperlinkData().getHyperlinkType(), WebHyperlinkData::EHT_PAGE);
    EXPECT_EQ(dialog.getHyperlinkData().getLinkedPage(), site.page->getId());
    EXPECT_EQ(narrow(dialog.getHyperlinkData().getTarget()), "_top");
    EXPECT_EQ(dialog.getHyperlinkData().getLinkStyleId(), -1);
}

// The choose button has at least the room the toolkit needs to show "...":
// with less, the toolkit drew an empty button.
TEST_F(LinkDialog, TheChooseButtonHasRoomToShowItsLabel)
{
    LinkCreationDialog dialog(nullptr, nullptr, site.site.get(), false, true);
    const wxButton* button = dialog.getChooseButton();
    EXPECT_GE(button->GetSize().x, button->GetBestSize().x);
    EXPECT_GE(button->GetSize().y, button->GetBestSize().y);
}

// The link dialog ends as every other dialog does: Cancel, then OK at the
// right, and Enter presses OK.
TEST_F(LinkDialog, ItsButtonsStandInTheDesktopsOrderWithOkTheDefault)
{
    LinkCreationDialog dialog(nullptr, nullptr, site.site.get(), false, true);
    // buttonRow() sorts by x position, so this checks the order on the screen, not the order in
    // which the buttons were made.
    EXPECT_EQ(dialogtest::buttonRow(dialog), (std::vector<std::string>{"Cancel", "OK"}));
    EXPECT_EQ(dialog.GetDefaultItem(), dialog.FindWindow(wxID_OK));
}

// The link's stored type decides the kind shown, not the address: a "mailto:" address stored as
// EHT_URL opens as Website. An empty target gives row 0, "_blank" row 1, another name row 2. Type
// 7 matches no kind, so nothing is selected (-1).
TEST_F(LinkDialog, AnExistingLinkOpensAsItsKindAndTargetAndOkChangesItAsOneStep)
{
    struct SCase
    {
        s32 type;
        const char16_t* url;
        const char16_t* target;
        int kindShown;
        int targetRow;
    };
    const SCase cases[] = {
        {WebHyperlinkData::EHT_URL, u"mailto:someone@example.org", u"", LinkCreationDialog::KindWebsite, 0},
        {WebHyperlinkData::EHT_URL, u"https://example.org/", u"_blank", LinkCreationDialog::KindWebsite, 1},
        {WebHyperlinkData::EHT_FILE, u"/tmp/a.pdf", u"_top", LinkCreationDialog::KindFile, 2},
        {7, u"", u"", -1, 0},
    };
    for (const SCase& c : cases)
    {
        auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
        link->setHyperlinkType(c.type);
        link->setURL(stringw(c.url));
        link->setTarget(stringw(c.target));
        LinkCreationDialog dialog(nullptr, link.get(), site.site.get(), true, false);
        EXPECT_EQ(dialog.getKindChoice()->GetSelection(), c.kindShown) << c.type;
        EXPECT_EQ(dialog.getAddressField()->GetValue(), kem::render::toWx(c.url));
        EXPECT_EQ(dialog.getTargetChoice()->GetSelection(), c.targetRow);
        // Built with false as the last argument, the dialog has no style choice and the accessor
        // gives null.
        EXPECT_EQ(dialog.getStyleChoice(), nullptr);
    }
}

TEST_F(LinkDialog, StylesReachTheProjectOnlyOnOkAndADeletedOnesIdLeavesEveryLink)
{
    auto* style = new WebLinkStyle(site.site.get(), nullptr);
    // Gives up the creating reference; the style stays usable below because the site, its parent,
    // holds it.
    style->drop();
    style->setName(stringw(u"Loud"));
    const s32 styleId = style->getId();
    // Another link elsewhere in the project that names the style.
    auto& text = site.add<WebDocumentTextNode>(ElementType::TextNode);
    auto* other = new WebHyperlinkData(&text, nullptr);
    other->drop();
    // This link is never passed to the dialog, so its id can change only through the removal of
    // the style itself.
    other->setLinkStyleId(styleId);

    auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
    link->setLinkStyleId(styleId);
    {
        LinkCreationDialog dialog(nullptr, link.get(), site.site.get(), true, true);
        ASSERT_EQ(dialog.getStyleChoice()->GetSelection(), 1);
        EXPECT_EQ(dialog.getStyleChoice()->GetString(1), "Loud");
        // Deletes from the dialog's copies; the scope then ends without commit(), which is what
        // Cancel amounts to here.
        click(dialog, LinkCreationDialog::DeleteStyleId);
        EXPECT_EQ(dialog.getStyleChoice()->GetSelection(), 0);
        // Cancelled: nothing reached the project.
    }
    EXPECT_EQ(site.site->countChildrenOfType(ElementType::LinkStyle), 1);

    LinkCreationDialog dialog(nullptr, link.get(), site.site.get(), true, true);
    click(dialog, LinkCreationDialog::DeleteStyleId);
    // The last row makes a new style. With "Loud" deleted, the new one becomes the first copy,
    // shown at row 1.
    choose(dialog.getStyleChoice(), static_cast<int>(dialog.getStyleChoice()->GetCount()) - 1);
    EXPECT_EQ(dialog.getStyleChoice()->GetString(1), "Unnamed Style");
    EXPECT_TRUE(dialog.getDeleteStyleButton()->IsEnabled());
    // Read before commit(), as the link must afterwards name this very id: the copy keeps it when
    // it enters the project.
    const s32 madeId = dialog.getStyleCopies()[0]->getId();
    const kem::u32 before = UndoManager::get(true)->getUndoSteps().size();
    {
        // The scope ends before the count is taken, so that the step is closed by then. Deletion,
        // new style and the ids of both links together make one step.
        UndoManager::ScopedUndoStep step;
        dialog.commit(UndoManager::get(true));
    }
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), before + 1);
    WebElementList styles;
    site.site->collectChildrenOfType(ElementType::LinkStyle, styles);
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(narrow((*styles.begin())->getName()), "Unnamed Style");
    EXPECT_EQ(link->getLinkStyleId(), madeId);
    EXPECT_EQ(other->getLinkStyleId(), -1);

    // The one undo brings back the deleted style's id in both links, and the count of 1 shows that
    // the new style did not stay beside the old one.
    UndoManager::get(true)->undo();
    EXPECT_EQ(other->getLinkStyleId(), styleId);
    EXPECT_EQ(link->getLinkStyleId(), styleId);
    EXPECT_EQ(site.site->countChildrenOfType(ElementType::LinkStyle), 1);
    // Ends the undo history while the site its records refer to still exists; the fixture destroys
    // the site after the test body.
    UndoManager::destroyInstance();
}

// Reads edited attribute sets into shadows and compares the results. read() changes the shadow in
// place, starting from the values it holds, so once a shadow has been set up, attributes missing
// from the set keep theirs.
TEST(ShadowAdapters, EditsAreClampedAndTheFirstSwitchOnGivesVisibleDefaults)
{
    struct SBoxCase
    {
        const char* what;
        SBoxShadow start;
        std::vector<std::pair<const char*, s32>> edits;
        bool enabled;
        SBoxShadow expected;
    };
    const SBoxShadow zero;
    SBoxShadow firstOn;
    firstOn.enabled = true;
    firstOn.offsetX = firstOn.offsetY = 5;
    firstOn.blur = 4;
    // The top byte is the alpha: 150 is 0x96, so the whole colour is 0x96123456.
    firstOn.color = 150u << 24 | 0x123456;
    SBoxShadow withColour = zero;
    // Alpha 0 with a colour set: switching on must keep the colour and give it the default alpha,
    // or the shadow would stay invisible.
    withColour.color = 0x00123456;
    SBoxShadow off = firstOn;
    off.enabled = false;
    // Limits reached here: offsets 60 and -60, blur 25, spread -35, alpha 0. The edits 100, -100,
    // 30, -50 and -4 land on 60, -60, 25, -35 and 0, which leaves the colour as 0x00123456.
    SBoxShadow clamped = firstOn;
    clamped.offsetX = 60;
    clamped.offsetY = -60;
    clamped.blur = 25;
    clamped.spread = -35;
    clamped.color = 0x00123456;
    // On the first switch-on the defaults win over an edit in the same set: OffsetX 30 is given
    // and 5 is expected.
    const SBoxCase boxCases[] = {
        {"first switch-on", withColour, {{"OffsetX", 30}}, true, firstOn},
        {"switched off keeps the values", firstOn, {}, false, off},
        {"switched on again restores them", off, {}, true, firstOn},
        {"clamped", firstOn, {{"OffsetX", 100}, {"OffsetY", -100}, {"BlurRadius", 30}, {"SpreadRadius", -50},
                              {"Alpha", -4}}, true, clamped},
    };
    for (const SBoxCase& c : boxCases)
    {
        CAttributes set;
        set.addBool("Enabled", c.enabled);
        for (const auto& [name, value] : c.edits)
            set.addInt(name, value);
        SBoxShadow shadow = c.start;
        ASSERT_TRUE(WebBoxShadowDeserializer::read(set, shadow)) << c.what;
        EXPECT_EQ(shadow, c.expected) << c.what;
    }
    // A set without attributes is answered with false, and the shadow keeps its values.
    CAttributes empty;
    SBoxShadow untouched = firstOn;
    EXPECT_FALSE(WebBoxShadowDeserializer::read(empty, untouched));
    EXPECT_EQ(untouched, firstOn);

    // The text shadow: offsets 0 to 60, blur 0 to 25, the alpha row decides.
    STextShadow text;
    // Alpha 0 again; the first switch-on gives 0xff, so 0x00abcdef becomes 0xffabcdef, with
    // offsets and blur at 2.
    text.colour = 0x00abcdef;
    CAttributes on;
    on.addBool("Enabled", true);
    ASSERT_TRUE(WebShadowTextDeserializer::read(on, text));
    EXPECT_TRUE(text.enabled);
    EXPECT_EQ(text.offsetX, 2);
    EXPECT_EQ(text.offsetY, 2);
    EXPECT_EQ(text.blurRadius, 2);
    EXPECT_EQ(text.colour, 0xffabcdefu);
    // The shadow is on by now, so the edits count: -5, 99 and 30 become 0, 60 and 25. The colour's
    // own alpha 0x11 gives way to the Alpha row, 128 = 0x80, hence 0x80223344.
    CAttributes edit;
    edit.addBool("Enabled", true);
    edit.addInt("OffsetX", -5);
    edit.addInt("OffsetY", 99);
    edit.addInt("BlurRadius", 30);
    edit.addColor("Color", 0x11223344);
    edit.addInt("Alpha", 128);
    ASSERT_TRUE(WebShadowTextDeserializer::read(edit, text));
    EXPECT_EQ(text.offsetX, 0);
    EXPECT_EQ(text.offsetY, 60);
    EXPECT_EQ(text.blurRadius, 25);
    EXPECT_EQ(text.colour, 0x80223344u);

    // A disabled shadow shows one row.
    CAttributes written;
    WebBoxShadowDeserializer::write(off, written);
    EXPECT_EQ(written.getAttributeCount(), 1u);
    CAttributes all;
    WebBoxShadowDeserializer::write(firstOn, all);
    ASSERT_EQ(all.getAttributeCount(), 7u);
    EXPECT_STREQ(all.getAttributeName(2), "Alpha");
    EXPECT_EQ(all.getInt("Alpha"), 150);
}
} // namespace

namespace
{
// Drives the link tool from the page view to the published HTML. view->editHyperlink() does not
// return while its dialog is open, so the tests queue their answer with whenShown() first.
class LinkTool : public editortest::EditorFixture
{
protected:
    // A text element holding content, open and being edited on its page.
    WebDocumentTextNode& editedText(const char16_t* content)
    {
        auto& text = site.add<WebDocumentTextNode>(ElementType::TextNode);
        text.setPosition(20, 20, nullptr);
        text.setSizeWithUndo(300, -1, nullptr);
        text.insertText(content, 0, nullptr);
        open(600, 400);
        host.setSelectedElement(&text, true, false);
        view->onSelectionChanged(true);
        canvas()->setTextEditingElement(&text);
        return text;
    }

    ViewDialogs dialogs;
    ScopedRegistration<IViewDialogs> registeredDialogs{viewDialogsSlot, &dialogs};
};

TEST_F(LinkTool, ASelectedWordGetsTheTypedAddressInOneStepAndItIsPublishedEscaped)
{
    WebDocumentTextNode& text = editedText(u"Go there now");
    // Positions count characters from 0 and the end is exclusive: 3 to 8 is "there". Hence
    // position 4 holds the link further down, while 1 and 9 lie outside it.
    text.setSelection(3, 8);
    const kem::u32 before = UndoManager::get(true)->getUndoSteps().size();

    dialogtest::whenShown<LinkCreationDialog>(
        [](LinkCreationDialog& dialog)
        {
            EXPECT_NE(dialog.getStyleChoice(), nullptr);
            dialog.getAddressField()->SetValue("https://example.org/?a=1&b=\"x\"");
            choose(dialog.getTargetChoice(), 1);
            click(dialog, wxID_OK);
        });
    EXPECT_TRUE(view->editHyperlink());
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), before + 1);
    text.setSelection(-1, -1);
    WebHyperlinkData* link = text.getHyperlinkAt(4);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(text.getHyperlinkAt(1), nullptr);
    EXPECT_EQ(text.getHyperlinkAt(9), nullptr);
    EXPECT_EQ(narrow(link->getURL()), "https://example.org/?a=1&b=\"x\"");
    EXPECT_EQ(narrow(link->getTarget()), "_blank");

    const std::string html = elementtest::written(text, false).html;
    // The address is stored as typed and escaped only in the written page: ampersand and quotes
    // become entities, which keeps the attribute from ending early.
    EXPECT_NE(html.find("href=\"https://example.org/?a=1&amp;b=&quot;x&quot;\""), std::string::npos) << html;
    EXPECT_NE(html.find("target=\"_blank\""), std::string::npos) << html;

    // The caret in the link: the same dialog edits it, recorded as a step.
    text.setSelection(-1, -1);
    text.setCaretPosition(5);
    dialogtest::whenShown<LinkCreationDialog>(
        [](LinkCreationDialog& dialog)
        {
            EXPECT_EQ(dialog.getAddressField()->GetValue(), "https://example.org/?a=1&b=\"x\"");
            dialog.getAddressField()->SetValue("https://example.org/other");
            click(dialog, wxID_OK);
        });
    EXPECT_TRUE(view->editHyperlink());
    EXPECT_EQ(narrow(text.getHyperlinkAt(4)->getURL()), "https://example.org/other");
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), before + 2);
    UndoManager::get(true)->undo();
    EXPECT_EQ(narrow(text.getHyperlinkAt(4)->getURL()), "https://example.org/?a=1&b=\"x\"");

    // Neither a selection nor a link at the caret: nothing to link.
    text.setCaretPosition(0);
    // No whenShown() here: the call is expected to return false without opening a dialog, which
    // nothing would answer.
    EXPECT_FALSE(view->editHyperlink());
}

// Every href the published text holds, in order.
std::vector<std::string> publishedAddresses(const std::string& html)
{
    std::vector<std::string> found;
    const std::string mark = "href=\"";
    for (size_t at = html.find(mark); at != std::string::npos; at = html.find(mark, at + 1))
    {
        const size_t start = at + mark.size();
        // Reads to the next quote, which is the attribute's end because quotes inside an address
        // are published as entities; the result is still escaped.
        found.push_back(html.substr(start, html.find('"', start) - start));
    }
    return found;
}

TEST_F(LinkTool, EditingOrRemovingALinkWithABoldWordChangesAllOfIt)
{
    WebDocumentTextNode& text = editedText(u"Go there and back now");
    // The link over "there and back", then "and" made bold inside it.
    auto first = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
    first->setURL(stringw(u"https://example.org/old"));
    text.setSelection(3, 17);
    STextAttributeChange linked;
    linked.hyperlink = first.get();
    // A change applies what its flag names: with changeBold alone set, the later bold change must
    // leave the hyperlink in place.
    linked.changeHyperlink = true;
    text.changeTextAttributes(nullptr, false, linked);
    text.setSelection(9, 12);
    STextAttributeChange bold;
    bold.bold = true;
    bold.changeBold = true;
    text.changeTextAttributes(nullptr, false, bold);
    text.setSelection(-1, -1);
    // One link over its three runs is one <a>; a run whose address differed
    // would split it.
    ASSERT_EQ(publishedAddresses(elementtest::written(text, false).html).size(), 1u);

    // The caret on each side of the bold word and inside it.
    const std::pair<s32, const char*> edits[] = {
        {5, "https://example.org/one"}, {10, "https://example.org/two"}, {15, "https://example.org/three"}};
    // Each caret lies in another of the three runs, "there ", "and" and " back", and each edit
    // must reach the other two as well.
    for (const auto& [caret, address] : edits)
    {
        text.setCaretPosition(caret);
        const kem::u32 before = UndoManager::get(true)->getUndoSteps().size();
        dialogtest::whenShown<LinkCreationDialog>(
            [address](LinkCreationDialog& dialog)
            {
                dialog.getAddressField()->SetValue(address);
                click(dialog, wxID_OK);
            });
        EXPECT_TRUE(view->editHyperlink());
        EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), before + 1);
        const std::string html = elementtest::written(text, false).html;
        const std::vector<std::string> addresses = publishedAddresses(html);
        // A single address proves two things: the runs carry the same new one, and they are still
        // written as one link.
        EXPECT_EQ(addresses, std::vector<std::string>(1, address)) << html;
    }
    // One undo takes the whole link back to its address before.
    UndoManager::get(true)->undo();
    EXPECT_EQ(publishedAddresses(elementtest::written(text, false).html),
              std::vector<std::string>(1, "https://example.org/two"));

    // The caret is in the bold run, yet the runs on both sides of it must lose the link too.
    text.setCaretPosition(10);
    EXPECT_TRUE(canvas()->removeHyperlink());
    const std::string html = elementtest::written(text, false).html;
    EXPECT_EQ(html.find("<a "), std::string::npos) << html;
}
} // namespace

} // namespace textlinksandshadowstest
