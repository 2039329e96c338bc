// The web form, the named anchor, the content placeholder and the password
// protection: their published markup, and what their attributes carry in
// each pass.

#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/ElementTestSupport.h"
#include "elements/forms/WebDocumentNodeContentPlaceholder.h"
#include "elements/forms/WebDocumentNodeForm.h"
#include "model/PageElementTestSupport.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "support/RecordingRenderer.h"
#include "support/TextContains.h"
#include "support/Utf8Text.h"

#include <crypt.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace pagemarkerstest
{
using kem::core::stringw;
using kem::io::IAttributes;

namespace
{
// Writes the element's attributes into a new set, so no keys are left over from an earlier call.
// The options choose the pass; null is the pass without options, which undo and copies are tested
// with.
kem::RefPtr<IAttributes> keysOf(WebHierarchicalElement& element, const SAttributeOptions* options)
{
    auto keys = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(keys.get(), options);
    return keys;
}

// The two option sets passed by address below. The same element gives different keys for each,
// most visibly the password protection, whose logins appear with grid and not with file.
const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};

// Publishes this one element into a fresh in-memory page, so the text returned holds nothing from
// an earlier call and can be compared whole.
std::string html(WebHierarchicalElement& element, bool preview = false)
{
    MemoryPublisher out(false, preview);
    element.writeHTML(out.page.get(), out.publisher.get());
    return out.pageText();
}

// Whether hash is the bcrypt verifier of password.
bool verifies(const stringw& hash, const char* password)
{
    // crypt_data is a work area of many kilobytes, so it is kept on the heap instead of the stack.
    auto data = std::make_unique<crypt_data>();
    const kem::core::stringc setting = kem::core::wideToUtf8(hash);
    // The stored hash itself is passed as the setting: bcrypt reads the cost and salt from its
    // start, so the right password gives back the same string. A null result means hashing failed
    // and counts as no match.
    const char* result = crypt_rn(password, setting.c_str(), data.get(), sizeof(crypt_data));
    return result && setting == kem::core::stringc(result);
}
} // namespace

// --- form ---

TEST(WebForm, NewFormPostsToItsOwnPageOnThreeLinesWithoutPaddingDiv)
{
    elementtest::SitePage site;
    auto& form = site.add<WebDocumentNodeForm>(ElementType::Form);
    // Ids are written in hexadecimal, so 0x2a must show up as form_2a in the markup.
    form.setId(0x2a);
    const std::string written = html(form);
    EXPECT_TRUE(contains(written, "<form  style=\"")) << written;
    EXPECT_TRUE(contains(written, "\"\nenctype=\"application/x-www-form-urlencoded\"\nmethod=\"POST\" "
                                  "id=\"form_2a\">"))
        << written;
    // Without an action attribute a browser submits the form to the address of the page it stands
    // on, so leaving it out is what makes the form post to its own page.
    EXPECT_FALSE(contains(written, "action=")) << written;
    EXPECT_FALSE(contains(written, "_padding")) << written;
    EXPECT_TRUE(contains(written, "</form>")) << written;
}

TEST(WebForm, PaddingBecomesAnInnerBlockClosedByAClearingDivWhenFieldsFloatInIt)
{
    // Both runs expect the padding block, but the clearing div belongs to the run with a field:
    // floated content does not stretch its parent, while plain text does.
    for (const bool withField : {true, false})
    {
        elementtest::SitePage site;
        auto& form = site.add<WebDocumentNodeForm>(ElementType::Form);
        form.setId(0x2a);
        form.setPadding(10, 10, 10, 10, nullptr);
        form.insertText(u"Name: ", 0, nullptr);
        if (withField)
        {
            // Created without a parent, so the field is not in the tree until insertChildAt puts
            // it there. The drop afterwards gives up the creating reference, once the form holds
            // the field.
            WebHierarchicalElement* edit = createElementByType(ElementType::TextEdit, nullptr, nullptr);
            static_cast<WebDocumentNode*>(edit)->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
            // Index 6 is the end of the text "Name: ", which is six characters long, so the field
            // follows the label.
            form.insertChildAt(static_cast<WebDocumentNode*>(edit), 6, nullptr);
            edit->drop();
        }
        const std::string written = html(form);
        EXPECT_TRUE(contains(written, "<div style=\"margin: 10px; display: block; \" "
                                      "id=\"form_2a_padding\" >"))
            << written;
        // Compared with withField instead of true, so the same two lines check that the field and
        // its clearing div are present in one run and absent in the other.
        EXPECT_EQ(contains(written, "<input type=\"text\""), withField) << written;
        EXPECT_EQ(contains(written, "<div style=\"clear:both\"></div>"), withField) << written;
        EXPECT_TRUE(contains(written, "</div>")) << written;
    }
}

// A known value is matched without regard to case and written in its standard spelling: get
// becomes GET, TEXT/PLAIN becomes text/plain. Anything else falls back to POST or the urlencoded
// encoding, so the quotes and tags in the second and third rows never reach the markup. The action
// is free text, so it is kept and escaped instead.
TEST(WebForm, MethodAndEncodingTakeOnlyTheirAllowedValuesAndTheActionIsEscaped)
{
    struct Case
    {
        const char16_t* method;
        const char16_t* encoding;
        std::string expected;
    } cases[] = {
        {u"get", u"multipart/form-data", "enctype=\"multipart/form-data\"\nmethod=\"GET\""},
        {u"DELETE", u"text/html\" onsubmit=\"x", "enctype=\"application/x-www-form-urlencoded\"\nmethod=\"POST\""},
        {u"POST\"><script>", u"TEXT/PLAIN", "enctype=\"text/plain\"\nmethod=\"POST\""},
    };
    for (const Case& c : cases)
    {
        elementtest::SitePage site;
        auto& form = site.add<WebDocumentNodeForm>(ElementType::Form);
        // The values go in as file attributes and not through setters, since loading a file is
        // where arbitrary text can arrive.
        readFileForm(form,
                     [&c](IAttributes& k)
                     {
                         k.addStringW("Action", u"send.php?a=1&b=\"2\"");
                         k.addStringW("Method", c.method);
                         k.addStringW("Encoding", c.encoding);
                     });
        const std::string written = html(form);
        EXPECT_TRUE(contains(written, c.expected)) << written;
        EXPECT_TRUE(contains(written, "action=\"send.php?a=1&amp;b=&quot;2&quot;\"")) << written;
    }
}

// --- named anchor ---

TEST(NamedAnchor, AnchorsAreNumberedAcrossPagesAndACopyKeepsItsName)
{
    elementtest::SitePage site;
    auto& first = site.add<WebDocumentNode>(ElementType::NamedAnchor);
    // A second page of the same site. Dropping it right after creation is fine because the site
    // keeps its own reference to its children.
    auto* other = static_cast<Diagram*>(createElementByType(ElementType::Page, site.site.get(), nullptr));
    other->drop();
    WebHierarchicalElement* second = createElementByType(ElementType::NamedAnchor, other, nullptr);
    second->drop();
    // The count runs over the whole site: the anchor on the other page gets 2, although it is the
    // first one there. Page-wise counting would give both the name NamedAnchor1.
    EXPECT_EQ(utf8(first.getName()), "NamedAnchor1");
    EXPECT_EQ(utf8(second->getName()), "NamedAnchor2");
    // Cloning must not draw a new number, or the copy would be called NamedAnchor3.
    auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(first.clone());
    EXPECT_EQ(utf8(copy->getName()), "NamedAnchor1");
}

TEST(NamedAnchor, PublishesAPlacedDivWithoutSizeHoldingTheAnchor)
{
    elementtest::SitePage site;
    auto& anchor = site.add<WebDocumentNode>(ElementType::NamedAnchor);
    anchor.setId(0x2a);
    anchor.setPosition(30, 40, nullptr);
    // The blank and both quotes are not allowed in the id and each turns into an underscore, which
    // gives Top__1_ further down.
    anchor.setName(u"Top \"1\"");
    kem::test::RecordingRenderer renderer;
    layOut(renderer, *site.page, 800, 600);
    const std::string written = html(anchor);
    EXPECT_TRUE(contains(written, "left:30px; top:40px;")) << written;
    // A plain substring search, so it also rules out keys such as min-width, not just width
    // itself.
    EXPECT_FALSE(contains(written, "width")) << written;
    EXPECT_FALSE(contains(written, "height")) << written;
    // The name made a valid id, as links to it write it.
    EXPECT_TRUE(contains(written, "\" id=\"anchor_2a\"><a id=\"Top__1_\"></a></div>\n")) << written;
}

// --- content placeholder ---

TEST(ContentPlaceholder, FirstPlaceholderOfTheTemplateInTreeOrderHoldsThePagesContent)
{
    elementtest::SitePage site;
    auto* master = static_cast<Diagram*>(site.site->addPageTemplate(nullptr));
    // The first in depth-first order lies inside a container.
    WebHierarchicalElement* box = createElementByType(ElementType::TextNode, master, nullptr);
    box->drop();
    // The depth-first walk enters the box before it reaches the master's next child, so this
    // nested placeholder comes before the second one, which lies directly on the master.
    WebHierarchicalElement* inner = createElementByType(ElementType::ContentPlaceholder, box, nullptr);
    inner->drop();
    WebHierarchicalElement* second = createElementByType(ElementType::ContentPlaceholder, master, nullptr);
    second->drop();
    auto& text = site.add<WebDocumentTextNode>(ElementType::TextNode);
    text.insertText(u"page words", 0, nullptr);

    MemoryPublisher out;
    // Tells the publisher which page is being poured into which template. The placeholder finds
    // the page's content through this, so it has to be set before writeHTML.
    out.publisher->setTemplateSubstitution(master, site.page);
    inner->writeHTML(out.page.get(), out.publisher.get());
    EXPECT_TRUE(contains(out.pageText(), "page words")) << out.pageText();
    // A separate publisher with the same substitution, so the second placeholder's empty result
    // comes from its place in the tree and not from anything the first publishing left behind.
    MemoryPublisher other;
    other.publisher->setTemplateSubstitution(master, site.page);
    second->writeHTML(other.page.get(), other.publisher.get());
    EXPECT_FALSE(contains(other.pageText(), "page words")) << other.pageText();
}

TEST(ContentPlaceholder, OnAnOrdinaryPageItIsAnEmptyDivWithItsBoxAndNoBackground)
{
    elementtest::SitePage site;
    auto& placeholder = site.add<WebDocumentNode>(ElementType::ContentPlaceholder);
    placeholder.setId(0x2a);
    const std::string written = html(placeholder);
    // Searching backwards from position 0 can match only at position 0, so this checks that the
    // output starts with the div.
    EXPECT_EQ(written.rfind("<div  style=\"", 0), 0u) << written;
    // No size was set here, so 400 by 300 is the size a new placeholder starts with.
    EXPECT_TRUE(contains(written, "width:400px; height:300px;")) << written;
    EXPECT_TRUE(contains(written, "border: 1px solid #A0A0A0")) << written;
    EXPECT_FALSE(contains(written, "background")) << written;
    EXPECT_TRUE(contains(written, "\" id=\"placeh_2a\" >\n</div>\n")) << written;
    EXPECT_FALSE(placeholder.acceptsDraggedChild(ElementType::TextNode));
}

TEST(ContentPlaceholder, DraggingAnAutomaticHeightSetsTheMinimumHeightWhichTheFileKeeps)
{
    kem::test::RecordingRenderer renderer;
    elementtest::SitePage site(ElementType::ResponsivePage);
    auto& parent = site.add<WebDocumentTextNode>(ElementType::TextNode);
    parent.setSize(600, 400, nullptr);
    auto* placeholder = static_cast<WebDocumentNodeContentPlaceholder*>(
        createElementByType(ElementType::ContentPlaceholder, &parent, nullptr));
    placeholder->drop();
    // A height of -1 stands for automatic. The 100 is entered first and then declared a percentage
    // by the next call, which leaves the number as it is.
    placeholder->setSizeWithUndo(100, -1, nullptr);
    placeholder->setSizeXInPercent(true, nullptr);
    // The drag below turns pixels into a share of the parent's inner width, which has to be known
    // from a layout first. The assertion stops the test if that width is not the 600 the later
    // numbers rest on.
    layOut(renderer, *site.page, 800, 600);
    ASSERT_EQ(parent.getInnerSize().Width, 600);

    UndoManager* undo = UndoManager::get(true);
    {
        // The scope groups the new width and the new minimum height into one step and closes it
        // before undo is called, so a single undo takes both back.
        UndoManager::ScopedUndoStep step(undo);
        placeholder->setSize(300, 250, undo);
    }
    // 300 of the parent's 600 pixels is 50 percent. The height stays automatic at -1 and the
    // dragged 250 goes into the minimum height instead.
    EXPECT_EQ(placeholder->getSize().Width, 50);
    EXPECT_EQ(placeholder->getSize().Height, -1);
    EXPECT_EQ(placeholder->getMinHeightValue(), 250);
    EXPECT_TRUE(contains(html(*placeholder), "min-height:250px; ")) << html(*placeholder);

    // Kept by the project file's form of its keys and by a copy.
    auto saved = keysOf(*placeholder, &file);
    EXPECT_EQ(saved->getInt("MinHeight"), 250);
    auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(placeholder->clone());
    EXPECT_EQ(static_cast<WebDocumentNodeContentPlaceholder&>(*copy).getMinHeightValue(), 250);

    undo->undo();
    EXPECT_EQ(placeholder->getSize().Width, 100);
    EXPECT_EQ(placeholder->getMinHeightValue(), 0);
    // The undo manager is shared by the whole program, so its recorded steps are thrown away here,
    // before the site they refer to is gone and before another test runs.
    UndoManager::destroyInstance();
}

// A percentage of a width of 0 cannot be worked out, so the whole drag is refused: the height of
// 250 is not taken as a minimum either, though it would need no division.
TEST(ContentPlaceholder, DraggingInAParentWithoutWidthChangesNothing)
{
    elementtest::SitePage site;
    auto& parent = site.add<WebDocumentTextNode>(ElementType::TextNode);
    auto* placeholder = static_cast<WebDocumentNodeContentPlaceholder*>(
        createElementByType(ElementType::ContentPlaceholder, &parent, nullptr));
    placeholder->drop();
    placeholder->setSizeWithUndo(100, -1, nullptr);
    placeholder->setSizeXInPercent(true, nullptr);
    // Never laid out: the parent's inner width is 0.
    placeholder->setSize(300, 250, nullptr);
    EXPECT_EQ(placeholder->getSize().Width, 100);
    EXPECT_EQ(placeholder->getMinHeightValue(), 0);
}

// --- password protection ---

namespace
{
// A site with one password protection element. The logins and the login page are kept by the site,
// not by the element, so the tests look at data() to see what the element's attributes changed.
struct SProtected
{
    SProtected()
    {
        protection = &site.add<WebDocumentNode>(ElementType::PasswordProtection);
        protection->setPosition(30, 40, nullptr);
        // Names the site's first page as the login page, so the window has a page to show from the
        // start.
        data().pageId = site.page->getId();
    }
    SPasswordProtectionData& data() { return site.site->getPasswordProtectionData(); }
    // The window's keys after edit changed some of them, read back.
    void editInWindow(const std::function<void(IAttributes&)>& edit)
    {
        auto shown = keysOf(*protection, &grid);
        edit(*shown);
        // The full set is read back, not just the edited keys. Every login the window showed
        // passes through again, so an edit of one row also tests that the other rows survive.
        protection->deserializeAttributes(shown.get(), &grid);
    }

    elementtest::SitePage site;
    WebDocumentNode* protection = nullptr;
};
} // namespace

TEST(PasswordProtection, ThePropertyWindowShowsTheLoginsAndOneEmptyPair)
{
    SProtected p;
    p.data().users.push_back({u"alice", u""});
    p.data().users.push_back({u"bob", u""});
    auto shown = keysOf(*p.protection, &grid);
    EXPECT_EQ(utf8(shown->getStringW("Password Page")), "index.html");
    EXPECT_EQ(utf8(shown->getStringW("User 1")), "alice");
    EXPECT_EQ(utf8(shown->getStringW("User 2")), "bob");
    // Presence is checked apart from the value, because the empty pair must be there to type a new
    // login into, while a fourth pair must not exist at all.
    EXPECT_TRUE(shown->existsAttribute("User 3"));
    EXPECT_EQ(utf8(shown->getStringW("User 3")), "");
    EXPECT_TRUE(shown->existsAttribute("Password 3"));
    EXPECT_FALSE(shown->existsAttribute("User 4"));
    EXPECT_FALSE(shown->existsAttribute("Position"));
}

TEST(PasswordProtection, PasswordsAreHashedExactlyAsTypedAndNamesCleanedAsFileNames)
{
    SProtected p;
    p.editInWindow(
        [](IAttributes& k)
        {
            k.setStringW("User 1", u"  J\u00fcrgen M\u00fcller/+ ");
            k.setStringW("Password 1", u" s\u00e9cret +/\\\"x \n");
        });
    ASSERT_EQ(p.data().users.size(), 1u);
    // Blanks and slashes taken out, the rest outside ASCII letters, digits,
    // '.' and '-' made '_'.
    EXPECT_EQ(utf8(p.data().users[0].userName), "J_rgenM_ller_");
    const stringw hash = p.data().users[0].password;
    // The prefix names bcrypt with cost 10. The salt after it differs from run to run, so the full
    // hash cannot be compared with a fixed string and is checked by verifying the password.
    EXPECT_EQ(utf8(hash).substr(0, 7), "$2y$10$");
    // The blanks and the line break around the password are gone, while the blank and the signs
    // inside it are kept as typed.
    EXPECT_TRUE(verifies(hash, "s\u00e9cret +/\\\"x"));

    // A hash shown in the window comes back unchanged.
    p.editInWindow([](IAttributes&) {});
    // A value that is already a hash must be recognised and kept. Hashing it once more would make
    // the real password stop working after any unrelated edit.
    EXPECT_EQ(utf8(p.data().users[0].password), utf8(hash));
}

TEST(PasswordProtection, LoginsAreAddedAndRemovedThroughTheirRows)
{
    SProtected p;
    p.editInWindow(
        [](IAttributes& k)
        {
            k.setStringW("User 1", u"alice");
            k.setStringW("Password 1", u"secret");
        });
    p.editInWindow(
        [](IAttributes& k)
        {
            // Row 2 is the empty pair the window offers once alice is stored, so filling it adds a
            // login without touching row 1.
            k.setStringW("User 2", u"bob");
            k.setStringW("Password 2", u"pw");
        });
    // A name typed alone is no login until it has a password.
    p.editInWindow([](IAttributes& k) { k.setStringW("User 3", u"carol"); });
    // The name alone is already stored as a third entry, with an empty password.
    ASSERT_EQ(p.data().users.size(), 3u);
    EXPECT_TRUE(p.data().users[2].password.empty());

    const stringw bobHash = p.data().users[1].password;
    // A name of blanks is cleaned to nothing, and a row without a name is removed even though its
    // password key still holds a hash. The rest move up: bob goes from index 1 to 0 and must take
    // his own hash along, and carol stays, which makes two.
    p.editInWindow([](IAttributes& k) { k.setStringW("User 1", u"  "); });
    ASSERT_EQ(p.data().users.size(), 2u);
    EXPECT_EQ(utf8(p.data().users[0].userName), "bob");
    EXPECT_EQ(utf8(p.data().users[0].password), utf8(bobHash));
}

TEST(PasswordProtection, UserRowsAfterAGapOfTenRowsWithoutALoginAreStillRead)
{
    // Rows by number with their user name: only rows that gave a login
    // bridge a gap of up to ten numbers.
    const struct
    {
        // Traced by row: 1 to 12 skips ten numbers, so bob is read; 1 to 13 skips eleven, so
        // reading stops before him. The blank name in row 5 gives no login and does not restart
        // the count. A slash is cleaned to an empty name, so in the last case rows 1 to 11 are
        // eleven without a login and bob is missed.
        std::vector<std::pair<int, const char16_t*>> rows;
        std::size_t logins;
    } cases[] = {
        {{{1, u"alice"}, {12, u"bob"}}, 2},
        {{{1, u"alice"}, {13, u"bob"}}, 1},
        {{{1, u"alice"}, {5, u" "}, {13, u"bob"}}, 1},
        {{{1, u"/"}, {12, u"bob"}}, 0},
    };
    for (const auto& c : cases)
    {
        SProtected p;
        // Built by hand and not taken from the window, so the set holds just the listed row
        // numbers and the gaps are real.
        auto keys = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        for (const auto& [n, name] : c.rows)
            keys->addStringW(("User " + std::to_string(n)).c_str(), name);
        p.protection->deserializeAttributes(keys.get(), &grid);
        EXPECT_EQ(p.data().users.size(), c.logins) << c.rows.back().first;
    }
}

TEST(PasswordProtection, PasswordPageIsChosenByItsIdOrBelow100ByItsPlaceInTheList)
{
    SProtected p;
    // One page from the fixture and 119 more make 120, enough to have pages on both sides of the
    // limit of 100.
    std::vector<Diagram*> pages = {p.site.page};
    for (int i = 0; i < 119; ++i)
        pages.push_back(static_cast<Diagram*>(p.site.site->addPage(nullptr, nullptr, false)));
    const int original = p.data().pageId;

    // The empty label and an index past the list change nothing.
    p.editInWindow([](IAttributes& k) { k.setEnum("Password Page", u"", nullptr); });
    EXPECT_EQ(p.data().pageId, original);
    // -1 names no page: the site has no login page any more.
    const auto readValue = [&p](int value)
    {
        // Stores the bare number, whereas setEnum in the edits around it picks a page by its label
        // in the list.
        auto keys = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        keys->addInt("Password Page", value);
        p.protection->deserializeAttributes(keys.get(), &grid);
    };
    readValue(-1);
    EXPECT_EQ(p.data().pageId, -1);
    // Only the first 100 pages can be chosen by their place: the 120th
    // changes nothing.
    const stringw last = pages.back()->getName();
    p.editInWindow([&last](IAttributes& k) { k.setEnum("Password Page", last.c_str(), nullptr); });
    EXPECT_EQ(p.data().pageId, -1);
    // Index 99 is the hundredth page and the last one that can be chosen by its place.
    p.editInWindow([&pages](IAttributes& k) { k.setEnum("Password Page", pages[99]->getName().c_str(), nullptr); });
    EXPECT_EQ(p.data().pageId, pages[99]->getId());
    // A page's Id names it wherever it stands.
    readValue(pages.back()->getId());
    EXPECT_EQ(p.data().pageId, pages.back()->getId());
    // An undo snapshot names the page by its index too.
    auto snapshot = keysOf(*p.protection, &grid);
    snapshot->setEnum("Password Page", pages[5]->getName().c_str(), nullptr);
    p.protection->deserializeAttributes(snapshot.get(), nullptr);
    // Read without options, the label still leads to the page at place 5, as it does in the
    // window's own pass.
    EXPECT_EQ(p.data().pageId, pages[5]->getId());
}

TEST(PasswordProtection, UndoOfAPasswordChangeRestoresThePreviousHash)
{
    SProtected p;
    p.editInWindow(
        [](IAttributes& k)
        {
            k.setStringW("User 1", u"alice");
            k.setStringW("Password 1", u"first");
        });
    const stringw before = p.data().users[0].password;
    // The property window records the change as two snapshots of its own
    // pass, read back without options by undo.
    auto snapshot = keysOf(*p.protection, &grid);
    p.editInWindow([](IAttributes& k) { k.setStringW("Password 1", u"second"); });
    // Makes sure the edit really replaced the hash; otherwise the final comparison would hold
    // without any undo.
    EXPECT_NE(utf8(p.data().users[0].password), utf8(before));
    p.protection->deserializeAttributes(snapshot.get(), nullptr);
    EXPECT_EQ(utf8(p.data().users[0].password), utf8(before));
}

TEST(PasswordProtection, FileClipboardAndCopiesCarryNoLoginsAndKeepThePlace)
{
    SProtected p;
    // Put straight into the site's data in the shape of a bcrypt hash, so that its prefix can be
    // searched for in the written keys.
    p.data().users.push_back({u"alice", u"$2y$10$abcdefghijklmnopqrstuv.ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"});
    for (const SAttributeOptions* options : {&file, static_cast<const SAttributeOptions*>(nullptr)})
    {
        auto keys = keysOf(*p.protection, options);
        // Names and values are both searched, so a hash written under an unrelated key name would
        // be found too.
        for (kem::u32 i = 0; i < keys->getAttributeCount(); ++i)
        {
            const std::string name = keys->getAttributeName(static_cast<kem::s32>(i));
            EXPECT_EQ(name.find("User"), std::string::npos) << name;
            EXPECT_EQ(name.find("Password"), std::string::npos) << name;
            EXPECT_FALSE(contains(utf8(keys->getStringW(static_cast<kem::s32>(i))), "$2y$")) << name;
        }
        // Reading such a set (a paste) leaves the project's logins alone.
        p.protection->deserializeAttributes(keys.get(), options);
        // A set without login rows means that nothing was said about logins, not that there are
        // none. Reading it as an empty list would wipe the project's logins on each paste.
        EXPECT_EQ(p.data().users.size(), 1u);
    }
    auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(p.protection->clone());
    auto& node = static_cast<WebDocumentNode&>(*copy);
    EXPECT_EQ(node.getPosition().X, 30);
    EXPECT_EQ(node.getPosition().Y, 40);
    // The position comes from the fixture, but no size is set there or here, so 170 by 30 is the
    // size the element is created with.
    EXPECT_EQ(node.getSize().Width, 170);
    EXPECT_EQ(node.getSize().Height, 30);
}

TEST(PasswordProtection, OnlyThePreviewShowsACommentInItsPlace)
{
    SProtected p;
    // Compared whole, not searched: the preview gets exactly this one line, and the element's own
    // output is empty when really published.
    EXPECT_EQ(html(*p.protection, true), "<!-- PHP code will be inserted here when published as PHP page -->\n");
    EXPECT_EQ(html(*p.protection, false), "");
}

} // namespace pagemarkerstest
