/*
 * Checks what a hyperlink element makes of its kind and fields: the href, the label, the escaped
 * attributes, equality, storage and clones. Page and action links hold element ids, so most tests
 * first build a small site tree in which those ids can be looked up. A test sets the kind and its
 * fields, then asks for the href with no publisher or with an in-memory one. The publisher
 * collects linked files and can move the page that relative paths start from. Elements are
 * reference counted: a parent keeps its children alive once the creator has dropped its own
 * reference.
 */
#include "model/richtext/WebHyperlinkData.h"

#include "model/PageElementTestSupport.h"
#include "model/PublisherTestSupport.h"
#include "model/TestElements.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "model/site/WebFolder.h"
#include "model/tree/UndoManager.h"
#include "support/FileTestSupport.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace webhyperlinkdatatest
{
using kem::s32;
using kem::core::stringw;

namespace
{
// A slide show as far as a link needs one: a page element of its type.
class TestSlideShow : public ElementClass<TestSlideShow, WebDocumentNode, ElementType::SlideShow>
{
public:
    using ElementClass::ElementClass;
};

// Gives up the creator's reference after the constructor has attached the element to a parent. The
// returned pointer is borrowed: it stays valid while the parent holds the element. An element
// without a parent would be destroyed by the drop.
template <class T> T* owned(T* element)
{
    element->drop();
    return element;
}

// A site: root, a page "index.html" holding a text element with a link,
// a named anchor "top" and a slide show; a page "about.html" beside it; a
// folder "News" holding "today.html"; another page in that folder holds a
// second link.
struct SSite
{
    // Parents come before their children, since each constructor takes its parent. The output
    // paths are set by hand because no publishing run assigns them here.
    SSite()
    {
        index = owned(new TestPage(&root));
        index->OutputPath = u"index.html";
        about = owned(new TestPage(&root));
        about->OutputPath = u"about.html";
        anchor = addElement(about, ElementType::NamedAnchor);
        anchor->Name = u"top";
        slides = owned(new TestSlideShow(index));
        // A fixed id makes the script name predictable: 0x4011 appears in hexadecimal in
        // js_slide_4011.
        slides->setId(0x4011);
        folder = owned(new WebFolder(&root));
        folder->setName(u"News");
        today = owned(new TestPage(folder));
        today->OutputPath = u"news/today.html";
        // A link on this page puts this prefix before the target's path from the root: "../" and
        // "about.html" give "../about.html".
        today->RelativePathToRoot = u"../";
        text = addNode(index);
        link = owned(new WebHyperlinkData(text));
        // The link hangs in today, not index, so its relative paths start inside news/.
        inFolder = owned(new WebHyperlinkData(addNode(today)));
    }

    // Held by value and owner of the tree; the pointers below are borrowed from it and end with
    // it.
    TestElement root{ElementType::Document};
    TestPage* index = nullptr;
    TestPage* about = nullptr;
    TestElement* anchor = nullptr;
    TestSlideShow* slides = nullptr;
    WebFolder* folder = nullptr;
    TestPage* today = nullptr;
    WebDocumentNode* text = nullptr;
    WebHyperlinkData* link = nullptr;
    WebHyperlinkData* inFolder = nullptr;
};

// Returns a link without a parent. Its single reference belongs to the caller, who must adopt it,
// or drop it after handing the link to a parent.
WebHyperlinkData* makeLink(s32 type)
{
    auto* link = new WebHyperlinkData;
    link->setHyperlinkType(type);
    return link;
}
} // namespace

// The ids and the action start at -1, meaning none. The empty target leaves no trace in the
// written attributes: there is no target="" behind the href.
TEST(WebHyperlinkData, NewLinkIsAnHttpsAddressWithNothingElse)
{
    WebHyperlinkData link;
    EXPECT_EQ(link.getHyperlinkType(), WebHyperlinkData::EHT_URL);
    EXPECT_EQ(utf8(link.getURL()), "https://");
    EXPECT_TRUE(link.getTarget().empty());
    EXPECT_EQ(link.getLinkedPage(), -1);
    EXPECT_EQ(link.getLinkStyleId(), -1);
    EXPECT_EQ(link.getActionTargetId(), -1);
    EXPECT_EQ(link.getActionType(), -1);
    EXPECT_EQ(utf8(link.writeLinkAttributes(nullptr)), "href=\"https://\"");
    EXPECT_TRUE(link.isOfType(ElementType::Hyperlink));
    // Unknown acts as a common base type, so the link answers to it as well as to its own type.
    EXPECT_TRUE(link.isOfType(ElementType::Unknown));
    EXPECT_FALSE(link.isOfType(ElementType::DocumentNode));
}

// Each row configures a link inside index.html, which lies at the root, so page hrefs carry no
// "../". The label is checked beside the href because the two differ for anchors, actions and
// files.
TEST(WebHyperlinkData, HrefAndDisplayTextPerKind)
{
    SSite site;
    struct SCase
    {
        const char* name;
        // Runs once the link is in the tree. A row may also change the site, which the rows share,
        // so such a change lasts for the rows after it.
        std::function<void(WebHyperlinkData&)> set;
        const char* href;
        const char* display;
    };
    const SCase cases[] = {
        {"address", [](WebHyperlinkData& l) { l.setURL(u"https://example.org/?a=1&b=2"); },
         "https://example.org/?a=1&b=2", "https://example.org/?a=1&b=2"},
        {"page beside",
         [&](WebHyperlinkData& l)
         {
             l.setHyperlinkType(WebHyperlinkData::EHT_PAGE);
             l.setLinkedPage(site.about->getId());
         },
         "about.html", "about.html"},
        {"page in a folder",
         [&](WebHyperlinkData& l)
         {
             l.setHyperlinkType(WebHyperlinkData::EHT_PAGE);
             l.setLinkedPage(site.today->getId());
         },
         "news/today.html", "news/today.html"},
        {"named anchor",
         [&](WebHyperlinkData& l)
         {
             l.setHyperlinkType(WebHyperlinkData::EHT_PAGE);
             // An anchor has no path of its own. The href takes the path of the page around it,
             // about.html, then "#" and the anchor's name.
             l.setLinkedPage(site.anchor->getId());
         },
         "about.html#top", "about.html#top"},
        {"named anchor whose name is no id",
         [&](WebHyperlinkData& l)
         {
             // Renames the shared anchor, so this row must stay behind the one expecting "#top".
             // The blank becomes an underscore in the href, while the label keeps the name as
             // written.
             site.anchor->Name = u"top spot";
             l.setHyperlinkType(WebHyperlinkData::EHT_PAGE);
             l.setLinkedPage(site.anchor->getId());
         },
         "about.html#top_spot", "about.html#top spot"},
        {"folder",
         [&](WebHyperlinkData& l)
         {
             l.setHyperlinkType(WebHyperlinkData::EHT_PAGE);
             // A folder link ends at the folder: "News" gives "news", in lower case, with no page
             // name and no closing slash.
             l.setLinkedPage(site.folder->getId());
         },
         "news", "news"},
        {"deleted page",
         [&](WebHyperlinkData& l)
         {
             l.setHyperlinkType(WebHyperlinkData::EHT_PAGE);
             // An id that no element answers to. A link whose target is gone gives empty texts,
             // not a broken path.
             l.setLinkedPage(12345);
         },
         "", ""},
        {"next image",
         [&](WebHyperlinkData& l)
         {
             l.setHyperlinkType(WebHyperlinkData::EHT_ACTION);
             // The slide show sits on the link's own page, so a call can be written: "js_slide_",
             // the id in hexadecimal, then the method chosen by the action type.
             l.setActionTargetId(site.slides->getId());
             l.setActionType(WebHyperlinkData::EAT_NEXT_IMAGE);
         },
         "javascript:js_slide_4011.gotoNextFrame();", "Action"},
        {"previous image",
         [&](WebHyperlinkData& l)
         {
             l.setHyperlinkType(WebHyperlinkData::EHT_ACTION);
             l.setActionTargetId(site.slides->getId());
             l.setActionType(WebHyperlinkData::EAT_PREVIOUS_IMAGE);
         },
         "javascript:js_slide_4011.gotoPreviousFrame();", "Action"},
        {"unknown action",
         [&](WebHyperlinkData& l)
         {
             l.setHyperlinkType(WebHyperlinkData::EHT_ACTION);
             l.setActionTargetId(site.slides->getId());
             // Neither of the two actions above. The prefix remains with no call behind it, and
             // the label does not change.
             l.setActionType(7);
         },
         "javascript:", "Action"},
        {"element of the slide show's code that is no page element",
         [&](WebHyperlinkData& l)
         {
             // Reports the slide show type but is a plain TestElement, not a page element.
             // Matching the type alone must not be enough to write a call. Its own id keeps the
             // lookup from finding the real slide show.
             TestElement* other = addElement(site.index, ElementType::SlideShow);
             other->setId(0x4012);
             l.setHyperlinkType(WebHyperlinkData::EHT_ACTION);
             l.setActionTargetId(other->getId());
             l.setActionType(WebHyperlinkData::EAT_NEXT_IMAGE);
         },
         "javascript:", "Action"},
        {"file without publisher",
         [](WebHyperlinkData& l)
         {
             // Without a publisher there is nowhere to register the file, so the href stays empty.
             // The label still shows the source path.
             l.setHyperlinkType(WebHyperlinkData::EHT_FILE);
             l.setURL(u"/home/u/report.pdf");
         },
         "", "/home/u/report.pdf"},
        {"unknown kind", [](WebHyperlinkData& l) { l.setHyperlinkType(9); }, "", ""},
    };
    for (const SCase& c : cases)
    {
        // A new link per row keeps fields set by one row from leaking into the next.
        auto* link = makeLink(WebHyperlinkData::EHT_URL);
        site.text->addChild(link, nullptr);
        // From here the tree holds the remaining reference, so removeChild below ends the link's
        // life and it must not be used after that.
        link->drop();
        c.set(*link);
        EXPECT_EQ(utf8(link->getHref(nullptr)), c.href) << c.name;
        EXPECT_EQ(utf8(link->getDisplayText()), c.display) << c.name;
        site.text->removeChild(link, nullptr);
    }
}

// The slide show is found by its id but stands on index.html, while the link is on today.html. The
// call is therefore left out, although id and action are both valid.
TEST(WebHyperlinkData, ActionOnASlideShowOfAnotherPageIsJavascriptAlone)
{
    SSite site;
    site.inFolder->setHyperlinkType(WebHyperlinkData::EHT_ACTION);
    site.inFolder->setActionTargetId(site.slides->getId());
    site.inFolder->setActionType(WebHyperlinkData::EAT_PREVIOUS_IMAGE);
    EXPECT_EQ(utf8(site.inFolder->getHref(nullptr)), "javascript:");
}

// The prefix comes from the linking page, the rest from the target. A fragment is added last,
// behind the joined path.
TEST(WebHyperlinkData, LinksFromAPageInAFolderClimbOutOfIt)
{
    SSite site;
    site.inFolder->setHyperlinkType(WebHyperlinkData::EHT_PAGE);
    site.inFolder->setLinkedPage(site.about->getId());
    EXPECT_EQ(utf8(site.inFolder->getHref(nullptr)), "../about.html");
    site.inFolder->setLinkedPage(site.anchor->getId());
    EXPECT_EQ(utf8(site.inFolder->getHref(nullptr)), "../about.html#top");
}

// One link gives two answers. With a publisher, the path starts from the page the template is
// written for, whose prefix is "../". Without one, it starts from the page the link hangs in.
TEST(WebHyperlinkData, LinkInsideATemplatePointsFromThePageBeingWritten)
{
    SSite site;
    // index stands as the template written for today, which lies in a folder.
    site.index->WrittenFor = site.today;
    site.link->setHyperlinkType(WebHyperlinkData::EHT_PAGE);
    site.link->setLinkedPage(site.about->getId());
    MemoryPublisher out;
    EXPECT_EQ(utf8(site.link->getHref(out.publisher.get())), "../about.html");
    EXPECT_EQ(utf8(site.link->getHref(nullptr)), "about.html");
}

TEST(WebHyperlinkData, LinkWithoutAPageHasNoPageHref)
{
    TestElement root(ElementType::Document);
    auto* page = owned(new TestPage(&root));
    page->OutputPath = u"a.html";
    // Hangs directly below the root, so no page lies above it and a relative path has no starting
    // point, although the target exists.
    auto* loose = owned(new WebHyperlinkData(&root));
    loose->setHyperlinkType(WebHyperlinkData::EHT_PAGE);
    loose->setLinkedPage(page->getId());
    EXPECT_EQ(utf8(loose->getHref(nullptr)), "");
    // The label needs no linking page.
    EXPECT_EQ(utf8(loose->getDisplayText()), "a.html");
}

// Quotes in both values must not end the attribute early. They become &quot;, and &, < and > are
// replaced too. The expected text also fixes the order: href, one blank, target.
TEST(WebHyperlinkData, EveryAttributeValueIsEscaped)
{
    SSite site;
    site.link->setURL(u"x\" onmouseover=\"alert(1)&<b>");
    site.link->setTarget(u"_blank\" onclick=\"y");
    EXPECT_EQ(utf8(site.link->writeLinkAttributes(nullptr)),
              "href=\"x&quot; onmouseover=&quot;alert(1)&amp;&lt;b&gt;\" target=\"_blank&quot; onclick=&quot;y\"");
}

// Asking for the href has a side effect: it registers the file with the publisher. The published
// name is made from the source name, "Annual Report.PDF" to "annual_report.pdf", while the source
// path is kept as given so that the copy can find the file.
TEST(WebHyperlinkData, LinkedFileIsPublishedAndLinkedRelativeToThePage)
{
    SSite site;
    MemoryPublisher out;
    site.inFolder->setHyperlinkType(WebHyperlinkData::EHT_FILE);
    site.inFolder->setURL(u"/srv/files/Annual Report.PDF");
    EXPECT_EQ(utf8(site.inFolder->getHref(out.publisher.get())), "../qfd_images/annual_report.pdf");
    ASSERT_EQ(out.publisher->getFileToBePublishedCount(), 1);
    EXPECT_EQ(utf8(out.publisher->getFilesToBePublished()[0].sourcePath), "/srv/files/Annual Report.PDF");

    // An empty path registers nothing, so the count stays at 1 from the call above.
    site.inFolder->setURL(u"");
    EXPECT_EQ(utf8(site.inFolder->getHref(out.publisher.get())), "");
    EXPECT_EQ(out.publisher->getFileToBePublishedCount(), 1);
}

// The paths are judged by where they lead, not by how they begin. The files themselves are never
// created, only the folders, so the check must also work for a missing file.
TEST(WebHyperlinkData, LinkedFileOutsideTheTrustedFoldersIsMarkedToBeConfirmed)
{
    filetest::TempFolder temp;
    std::filesystem::create_directories(temp.path("project/docs"));
    // Begins with the same letters as the listed folder "project" but is a sibling of it, so a
    // plain prefix comparison would wrongly accept it.
    std::filesystem::create_directories(temp.path("project2"));
    std::filesystem::create_directories(temp.path("private"));
    // By its text the link lies inside the listed folder, but it leads out of it. Without
    // resolving links, escape/e.pdf would pass unasked.
    std::filesystem::create_symlink(temp.path("private"), temp.path("project/escape"));
    SSite site;
    MemoryPublisher out;
    kem::core::array<stringw> trusted;
    trusted.push_back(temp.wide("project"));
    out.publisher->setTrustedSourceFolders(trusted);

    const struct
    {
        const char* path;
        bool ask;
    } cases[] = {
        {"project/docs/a.pdf", false}, {"project/docs/../b.pdf", false}, {"project/../private/c.pdf", true},
        {"project2/d.pdf", true},      {"project/escape/e.pdf", true},   {"private/f.pdf", true},
    };
    for (const auto& c : cases)
    {
        site.link->setHyperlinkType(WebHyperlinkData::EHT_FILE);
        site.link->setURL(temp.wide(c.path));
        // Called for its side effect. Each row has a path of its own, so the last registered file
        // is the one from this row.
        site.link->getHref(out.publisher.get());
        const SFileToBePublished& file = out.publisher->getFilesToBePublished().getLast();
        // The path is stored unresolved, with any ".." still in it; resolving serves the decision
        // alone.
        EXPECT_EQ(utf8(file.sourcePath), temp.path(c.path));
        EXPECT_EQ(file.askBeforeCopying, c.ask) << c.path;
    }
    // A relative path cannot be placed: it is asked about too.
    EXPECT_FALSE(out.publisher->isInsideTrustedFolder(u"project/docs/a.pdf"));
}

// Fields that the kind does not use must not make two links unequal. In the rows, 2 is the kind
// for pages, 3 for actions and 4 for files; rows that set no kind compare address links.
TEST(WebHyperlinkData, EqualityComparesWhatTheKindUses)
{
    struct SCase
    {
        const char* name;
        std::function<void(WebHyperlinkData&, WebHyperlinkData&)> set;
        bool equal;
    };
    const SCase cases[] = {
        {"new links", [](WebHyperlinkData&, WebHyperlinkData&) {}, true},
        {"addresses differ only in target", [](WebHyperlinkData&, WebHyperlinkData& b) { b.setTarget(u"_blank"); },
         false},
        {"actions differ only in target",
         [](WebHyperlinkData& a, WebHyperlinkData& b)
         {
             a.setHyperlinkType(3);
             b.setHyperlinkType(3);
             b.setTarget(u"_blank");
         },
         true},
        {"actions differ in action",
         [](WebHyperlinkData& a, WebHyperlinkData& b)
         {
             a.setHyperlinkType(3);
             b.setHyperlinkType(3);
             b.setActionType(1);
         },
         false},
        {"pages differ in URL only",
         [](WebHyperlinkData& a, WebHyperlinkData& b)
         {
             a.setHyperlinkType(2);
             b.setHyperlinkType(2);
             b.setURL(u"elsewhere");
         },
         true},
        {"pages differ in page",
         [](WebHyperlinkData& a, WebHyperlinkData& b)
         {
             a.setHyperlinkType(2);
             b.setHyperlinkType(2);
             b.setLinkedPage(200);
         },
         false},
        {"files differ in path",
         [](WebHyperlinkData& a, WebHyperlinkData& b)
         {
             a.setHyperlinkType(4);
             b.setHyperlinkType(4);
             b.setURL(u"/x");
         },
         false},
        {"styles differ", [](WebHyperlinkData&, WebHyperlinkData& b) { b.setLinkStyleId(300); }, false},
        {"kinds differ", [](WebHyperlinkData&, WebHyperlinkData& b) { b.setHyperlinkType(4); }, false},
        {"unknown kind",
         [](WebHyperlinkData& a, WebHyperlinkData& b)
         {
             // Two links of an unknown kind are unequal even with identical fields, so callers
             // cannot take equality for granted there.
             a.setHyperlinkType(0);
             b.setHyperlinkType(0);
         },
         false},
    };
    for (const SCase& c : cases)
    {
        WebHyperlinkData a;
        WebHyperlinkData b;
        c.set(a, b);
        EXPECT_EQ(a.equals(&b), c.equal) << c.name;
    }
    WebHyperlinkData a;
    EXPECT_FALSE(a.equals(nullptr));
}

TEST(WebHyperlinkData, AttributesRoundTripAndMissingKeysReadAsZero)
{
    // Adopts the single reference that makeLink hands out, so no drop is needed.
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(makeLink(WebHyperlinkData::EHT_ACTION));
    // The letters outside ASCII here and in the target show that wide text survives storage.
    link->setURL(u"https://example.org/\u00FC");
    link->setTarget(u"fr\u00E4me");
    link->setLinkedPage(201);
    link->setLinkStyleId(202);
    link->setActionTargetId(203);
    link->setActionType(1);
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    link->serializeAttributes(attributes.get(), nullptr);
    const char* keys[] = {"HyperlinkType", "LinkedPage",     "URL",        "Target",
                          "LinkStyleId",   "ActionTargetId", "ActionType", "Id"};
    // Stops the test on a wrong count, so the loop below cannot ask for an attribute that is not
    // there. The loop then fixes the order of the keys.
    ASSERT_EQ(attributes->getAttributeCount(), std::size(keys));
    for (kem::u32 i = 0; i < std::size(keys); ++i)
        EXPECT_STREQ(attributes->getAttributeName(static_cast<s32>(i)), keys[i]);

    WebHyperlinkData copy;
    copy.deserializeAttributes(attributes.get(), nullptr);
    EXPECT_TRUE(copy.equals(link.get()));
    // For an action link, equality ignores fields such as the target, so the stored values are
    // also compared one by one.
    EXPECT_EQ(copy.getURL(), link->getURL());
    EXPECT_EQ(copy.getTarget(), link->getTarget());
    EXPECT_EQ(copy.getLinkedPage(), 201);
    // Reading attributes takes over the stored id, whereas a clone gets a new one.
    EXPECT_EQ(copy.getId(), link->getId());

    auto sparse = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    sparse->addInt("HyperlinkType", 3);
    WebHyperlinkData read;
    read.deserializeAttributes(sparse.get(), nullptr);
    EXPECT_EQ(read.getActionType(), 0);
    EXPECT_EQ(read.getLinkStyleId(), 0);
    EXPECT_TRUE(read.getURL().empty());
}

TEST(WebHyperlinkData, CloneCopiesTheFieldsUnderAFreshId)
{
    TestElement root(ElementType::Document);
    auto* link = makeLink(WebHyperlinkData::EHT_FILE);
    root.addChild(link, nullptr);
    link->drop();
    link->setURL(u"/a/b.pdf");
    link->setTarget(u"_top");
    link->setLinkStyleId(400);
    // The clone arrives without a parent and with a reference the caller owns.
    auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(link->clone());
    // Guards the static_cast below, which checks nothing itself.
    ASSERT_EQ(copy->getType(), ElementType::Hyperlink);
    auto& cloned = static_cast<WebHyperlinkData&>(*copy);
    EXPECT_TRUE(cloned.equals(link));
    EXPECT_EQ(cloned.getParent(), nullptr);
    EXPECT_NE(cloned.getId(), link->getId());
}

TEST(WebHyperlinkData, CopyHyperlinkOfAddsACloneToTheTarget)
{
    TestElement root(ElementType::Document);
    auto* from = addElement(&root, ElementType::TextSpan);
    auto* to = addElement(&root, ElementType::TextSpan);
    // A source without a link is no error; the target simply stays without one.
    copyHyperlinkOf(from, to, nullptr);
    EXPECT_EQ(to->getHyperlink(), nullptr);

    auto* link = owned(new WebHyperlinkData(from));
    link->setURL(u"https://example.org/");
    UndoManager* undo = UndoManager::get(true);
    {
        // The step must close before undo() is called, so that the copy forms one finished step.
        UndoManager::ScopedUndoStep step;
        copyHyperlinkOf(from, to, undo);
    }
    auto* copied = static_cast<WebHyperlinkData*>(to->getHyperlink());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, link);
    EXPECT_TRUE(copied->equals(link));
    undo->undo();
    EXPECT_EQ(to->getHyperlink(), nullptr);
    // Null on either side is accepted and does nothing.
    copyHyperlinkOf(nullptr, to, nullptr);
    copyHyperlinkOf(from, nullptr, nullptr);
    // The undo manager is a single shared instance. It is destroyed while root still exists, and
    // its records do not reach later tests.
    UndoManager::destroyInstance();
}

} // namespace webhyperlinkdatatest
