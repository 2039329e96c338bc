/*
 * Builds a set of small web sites in code and writes each as a project file, a picture and a text
 * description. A static table pairs each site's name and label with a function that fills a fresh
 * SiteBuilder and returns the page to be shown first. writeShippedTemplates walks that table: it
 * seeds the random numbers, builds, marks the returned page as active, saves, and then draws the
 * picture from the same page in memory. The seed has to come before the build, because the ids
 * drawn while elements are created end up in the saved bytes. The first failure ends the run with
 * a message and leaves the files written until then in place.
 */
#include "ShippedTemplates.h"

#include "core/threads/kemClock.h"
#include "core/text/kemUtf.h"
#include "dialogs/TemplatePicture.h"
#include "elements/forms/LoginPageBuilder.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/ElementTypeCodes.h"
#include "render/TextStyle.h"
#include "render/WebRenderer.h"

#include <wx/image.h>

#include <fstream>
#include <functional>

using kem::s32;
using kem::u32;
using kem::core::stringw;

namespace shippedtemplates
{
namespace
{
// Colours are written as alpha, red, green and blue, one byte each; ff in front makes them opaque.
constexpr u32 ink = 0xff26323f;
constexpr u32 white = 0xffffffff;

// The literals here are UTF-8, also where they hold escaped bytes, and the model takes wide
// strings.
stringw wide(const char* utf8)
{
    return kem::core::utf8ToWide(utf8);
}

// A template's pages built on a fresh project.
class SiteBuilder
{
public:
    // adopt takes over the reference that new hands out, so the project lives exactly as long as
    // something holds it and is not dropped by hand.
    SiteBuilder() : Site(kem::RefPtr<WebDocument>::adopt(new WebDocument)) {}

    WebDocument& site() { return *Site; }

    // The page belongs to the project. The caller gets a plain pointer, drops nothing and must not
    // use it after the builder is gone.
    Diagram* page(const char* fileName, const char* title, bool responsive = false)
    {
        auto* made = static_cast<Diagram*>(Site->addPage(nullptr, nullptr, responsive));
        made->setName(wide(fileName));
        made->setTitle(wide(title));
        made->setLanguage(u"en");
        return made;
    }

    // A free box at (x, y) of width x height, filled with fill (none when 0).
    template <class Element = WebDocumentTextNode>
    Element* box(WebHierarchicalElement* parent, ElementTypeCode code, s32 x, s32 y, s32 width, s32 height, u32 fill)
    {
        // The new element is held by its parent, so drop only gives up the creator's reference and
        // the pointer stays usable. The cast is unchecked: Element must be a class that the
        // element made for code really has.
        auto* element = static_cast<Element*>(createElementByType(code, parent, nullptr));
        element->drop();
        element->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
        // Percent is switched off for both directions, so that the width and height below count as
        // pixels.
        element->setSizeXInPercent(false, nullptr);
        element->setSizeYInPercent(false, nullptr);
        element->setPosition(x, y, nullptr);
        element->setSize(width, height, nullptr);
        // 0 is free to mean no fill because opaque black is 0xff000000.
        if (fill)
        {
            element->setBackgroundColor(fill, nullptr);
            element->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
        }
        return element;
    }

    // A box in the text flow, widthPercent of its parent's width wide and as
    // high as its content, filled with fill (none when 0).
    WebDocumentTextNode* flowBox(WebHierarchicalElement* parent, ElementTypeCode code, s32 widthPercent, u32 fill)
    {
        auto* element = static_cast<WebDocumentTextNode*>(createElementByType(code, parent, nullptr));
        element->drop();
        element->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
        element->setSizeWithUndo(widthPercent, -1, nullptr);
        element->setSizeXInPercent(true, nullptr);
        element->setSizeYInPercent(false, nullptr);
        if (fill)
        {
            element->setBackgroundColor(fill, nullptr);
            element->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
        }
        return element;
    }

    // Text of one look at the end of the element's text.
    static void write(WebDocumentTextNode* text, const char* words, s32 size, u32 colour, bool bold = false,
                      s32 alignment = kem::render::TextStyle::AlignLeft, WebHyperlinkData* link = nullptr)
    {
        // The old length is taken before inserting, so the selection covers the new words alone.
        // With 4 characters present and 7 added it runs from 4 to 11, and the earlier text keeps
        // its look.
        const s32 start = text->getTextLength();
        text->insertText(wide(words), start, nullptr);
        text->setSelection(start, text->getTextLength());
        STextAttributeChange change;
        change.fontSize = size;
        change.changeFontSize = true;
        change.color = colour;
        change.changeColor = true;
        change.bold = bold;
        change.changeBold = true;
        change.alignment = alignment;
        change.changeAlignment = true;
        if (link)
        {
            change.hyperlink = link;
            change.changeHyperlink = true;
        }
        text->changeTextAttributes(nullptr, false, change);
        // Takes the selection away again, so that it is not left on the text that was just styled.
        text->setSelection(-1, -1);
        // Ends the reference that came in with link. The caller hands it over, so a link object
        // may be passed to one call only and must not be touched afterwards.
        if (link)
            link->drop();
    }

    // The link holds the page's id, not a pointer, so the target page must exist before the link
    // is made. The returned object carries a reference that write gives up.
    static WebHyperlinkData* linkTo(const WebHierarchicalElement* page)
    {
        auto* link = new WebHyperlinkData;
        link->setHyperlinkType(WebHyperlinkData::EHT_PAGE);
        link->setLinkedPage(page->getId());
        return link;
    }

    // A heading of level 1 to 5 (its own element class) with words in it.
    WebDocumentTextNode* heading(WebHierarchicalElement* parent, s32 level, s32 x, s32 y, s32 width, const char* words,
                                 u32 colour, s32 alignment = kem::render::TextStyle::AlignLeft)
    {
        // Both tables are indexed by level - 1 without a check, so they must stay equally long and
        // level must be from 1 to 5.
        static const ElementTypeCode codes[] = {ElementType::Heading, ElementType::Heading2, ElementType::Heading3,
                                                ElementType::Heading4, ElementType::Heading5};
        static const s32 sizes[] = {40, 30, 24, 20, 16};
        // The box is one and a half times the text size high: level 1 gives 40 * 3 / 2 = 60, level
        // 2 gives 45. A heading is thus meant to fit on one line of the given width.
        auto* made = box(parent, codes[level - 1], x, y, width, sizes[level - 1] * 3 / 2, 0);
        write(made, words, sizes[level - 1], colour, true, alignment);
        return made;
    }

    // A box of text: a container filled with fill.
    WebDocumentTextNode* textBox(WebHierarchicalElement* parent, s32 x, s32 y, s32 width, s32 height, u32 fill,
                                 const char* words, s32 size, u32 colour,
                                 s32 alignment = kem::render::TextStyle::AlignLeft)
    {
        auto* made = box(parent, ElementType::ResponsiveContainer, x, y, width, height, fill);
        // Empty or null words leave a plain coloured area, for which size and colour have no
        // effect. Bands and backgrounds are made this way, and the link bar is filled afterwards.
        if (words && *words)
            write(made, words, size, colour, false, alignment);
        return made;
    }

private:
    kem::RefPtr<WebDocument> Site;
};

// One entry of the table. The strings are plain pointers to literals, so nothing here is freed.
struct STemplate
{
    // Base name of the three files: "blog" gives blog.qfdt, blog.bmp and blog.txt.
    const char* name;
    // Goes into the first line of the description file.
    kem::s32 priority;
    // Written to the description as the display text; the file names do not depend on it.
    const char* label;
    // Further lines of the description (none when null).
    const char* moreDescription;
    // Builds the pages; answers the page the picture shows.
    std::function<Diagram*(SiteBuilder&)> build;
};

// A bar of page links on each page of a site.
void navigation(SiteBuilder& b, Diagram* on, const std::vector<Diagram*>& pages, const std::vector<const char*>& labels,
                s32 y, u32 fill, u32 colour)
{
    // labels is read with the indexes of pages, so it needs at least as many entries, in the same
    // order.
    auto* bar = b.textBox(on, 0, y, 960, 44, fill, "", 16, colour);
    for (size_t i = 0; i < pages.size(); ++i)
    {
        // The link to the page the bar stands on is bold. Each round makes a new link object,
        // since write uses up the one it gets.
        SiteBuilder::write(bar, labels[i], 17, colour, pages[i] == on, kem::render::TextStyle::AlignLeft,
                           SiteBuilder::linkTo(pages[i]));
        // The separator goes between links only, so three pages get two. It is a write of its own,
        // without a link, and so does not become part of the link before it.
        if (i + 1 < pages.size())
            SiteBuilder::write(bar, "   |   ", 17, colour);
    }
}

// The free boxes share one grid: 960 is the full width, and 40 on each side leaves 880 for
// content. Coloured bands are added before the text that lies on them.
Diagram* personalPage(SiteBuilder& b)
{
    Diagram* page = b.page("index.html", "About me");
    b.textBox(page, 0, 0, 960, 220, 0xff2f74c8, "", 16, white);
    b.heading(page, 1, 40, 60, 880, "Hello, I am Alex Morgan", white);
    b.textBox(page, 40, 130, 880, 60, 0, "Designer, walker and amateur baker.", 20, 0xffdde9f8);
    b.heading(page, 2, 40, 260, 880, "About me", ink);
    b.textBox(page, 40, 320, 560, 180, 0,
              "I live by the sea and work on websites for small shops and clubs. This page tells you who I am, "
              "what I like to do and how to reach me. Replace these words with your own.",
              17, ink);
    // Stands beside the text box: that one ends at 40 + 560 = 600, then a gap of 40 follows, and
    // 640 + 280 = 920 keeps the right margin.
    b.textBox(page, 640, 320, 280, 180, 0xfff0b93a, "Say hello:\nalex@example.com", 18, ink,
              kem::render::TextStyle::AlignCenter);
    b.heading(page, 2, 40, 540, 880, "What I like", ink);
    b.textBox(page, 40, 600, 880, 120, 0,
              "Long walks along the coast, fresh bread on Sunday mornings, and drawing maps of places I have "
              "never been to.",
              17, ink);
    return page;
}

Diagram* businessSite(SiteBuilder& b)
{
    Diagram* home = b.page("index.html", "Green Leaf Gardening");
    Diagram* services = b.page("services.html", "Our services");
    Diagram* contact = b.page("contact.html", "Contact us");
    // All pages are made before any bar, because each bar links to every page by its id, including
    // those that are filled later.
    const std::vector<Diagram*> pages = {home, services, contact};
    const std::vector<const char*> labels = {"Home", "Services", "Contact"};
    constexpr u32 green = 0xff3c9a44;
    constexpr u32 pale = 0xffe9f5ea;
    // Gives each page the same frame: the header down to 110, the link bar down to 154 and the
    // footer from 740 to 800. The content of a page has to fit in between, and here it starts at
    // 190.
    for (Diagram* page : pages)
    {
        b.textBox(page, 0, 0, 960, 110, green, "", 16, white);
        b.heading(page, 1, 40, 25, 880, "Green Leaf Gardening", white);
        navigation(b, page, pages, labels, 110, pale, 0xff1f5a25);
        // The escapes are the two UTF-8 bytes of a middle dot. The space after them also ends the
        // escape; a digit standing right behind it would be read as part of the hex number.
        b.textBox(page, 0, 740, 960, 60, 0xff2b3a2c,
                  "Green Leaf Gardening \xC2\xB7 12 Garden Lane \xC2\xB7 Open Monday to Saturday", 14, white,
                  kem::render::TextStyle::AlignCenter);
    }
    b.heading(home, 2, 40, 190, 880, "Gardens that grow with you", ink);
    b.textBox(home, 40, 250, 880, 90, 0,
              "We plan, plant and care for gardens of every size. Tell us what you dream of and we will make it "
              "grow.",
              18, ink);
    const char* offers[] = {"Planning\n\nA plan for your garden, drawn with you.",
                            "Planting\n\nTrees, hedges, flowers and lawns.",
                            "Care\n\nMowing, pruning and weeding all year."};
    // The boxes start at 40, 340 and 640. At 280 wide they leave gaps of 20 and end at 920, the
    // right edge of the content.
    for (s32 i = 0; i < 3; ++i)
        b.textBox(home, 40 + i * 300, 380, 280, 200, pale, offers[i], 16, ink);
    b.heading(services, 2, 40, 190, 880, "Our services", ink);
    b.textBox(services, 40, 250, 880, 300, 0,
              "Garden planning: we visit you, listen and draw a plan.\n\nPlanting: we bring the plants and put "
              "them where they will thrive.\n\nCare: we come back every season to keep your garden healthy.",
              17, ink);
    b.heading(contact, 2, 40, 190, 880, "Contact us", ink);
    b.textBox(contact, 40, 250, 420, 200, pale,
              "Green Leaf Gardening\n12 Garden Lane\n\nPhone: 555 0100\nMail: hello@example.com", 17, ink);
    return home;
}

Diagram* portfolioPage(SiteBuilder& b)
{
    Diagram* page = b.page("index.html", "Portfolio");
    constexpr u32 dark = 0xff1e2229;
    // This box serves as the page's dark background, so it must reach below the last text, which
    // ends at 900 + 60 = 960.
    b.textBox(page, 0, 0, 960, 1100, dark, "", 16, white);
    // The three escaped bytes are an em dash in UTF-8.
    b.heading(page, 1, 40, 40, 880, "Sam Rivera \xE2\x80\x94 Portfolio", white);
    b.textBox(page, 40, 110, 880, 40, 0, "Illustration, photography and print design.", 18, 0xffb8c0cc);
    // tiles and captions are read with the same index, and the loop below runs to a fixed 6: a new
    // tile needs an entry in both and a higher bound.
    const u32 tiles[] = {0xffd23f31, 0xfff0b93a, 0xff2f74c8, 0xff3c9a44, 0xff7a52b3, 0xffe8822a};
    const char* captions[] = {"Poster", "Book cover", "Sea view", "Forest", "Night city", "Autumn"};
    for (s32 i = 0; i < 6; ++i)
    {
        // Three tiles to a row. Tile 4 is in column 1 of row 1, at x = 40 + 300 = 340 and y = 190
        // + 340 = 530; its caption begins at 800, 10 below the picture, and ends at 840, clear of
        // the note at 900.
        const s32 x = 40 + (i % 3) * 300;
        const s32 y = 190 + (i / 3) * 340;
        b.textBox(page, x, y, 280, 260, tiles[i], "", 16, white);
        b.textBox(page, x, y + 270, 280, 40, 0, captions[i], 17, white);
    }
    b.textBox(page, 40, 900, 880, 60, 0, "Replace each tile with a picture of your work.", 15, 0xffb8c0cc);
    return page;
}

Diagram* blogPage(SiteBuilder& b)
{
    Diagram* page = b.page("index.html", "Notes from the kitchen");
    constexpr u32 cream = 0xfffbf6ec;
    constexpr u32 brown = 0xff7a4b22;
    // The background is a box here too. The last post ends at 590 + 60 + 90 = 740, so a few more
    // fit before it has to grow.
    b.textBox(page, 0, 0, 960, 1200, cream, "", 16, ink);
    b.heading(page, 1, 40, 40, 880, "Notes from the kitchen", brown, kem::render::TextStyle::AlignCenter);
    b.textBox(page, 40, 110, 880, 40, 0, "A small blog about bread, soup and the people who share them.", 17, ink,
              kem::render::TextStyle::AlignCenter);
    struct SPost
    {
        const char* title;
        const char* date;
        const char* words;
    };
    // The newest post comes first, and the posts are laid out in this order.
    const SPost posts[] = {{"The first loaf", "3 March",
                            "Flour, water, salt and patience: this is how my first real loaf turned out, "
                            "and what I would do differently next time."},
                           {"Soup for a rainy day", "17 February",
                            "A pot of lentil soup that takes twenty minutes and feeds six. "
                            "The trick is a spoon of vinegar at the end."},
                           {"Why I started", "2 February",
                            "Every blog needs a first post. Mine is about a grandmother's notebook "
                            "and the recipes in it."}};
    s32 y = 190;
    for (const SPost& post : posts)
    {
        b.heading(page, 2, 40, y, 700, post.title, brown);
        // The date shares the row with the title: the title ends at 740, the date runs from 760 to
        // 920 and is aligned to that edge. The 8 pixels move its small text down towards the
        // middle of the larger title.
        b.textBox(page, 760, y + 8, 160, 30, 0, post.date, 14, 0xff8a7a66, kem::render::TextStyle::AlignRight);
        b.textBox(page, 40, y + 60, 880, 90, 0, post.words, 17, ink);
        // The texts of a post take 150 of these 200 pixels, so 50 remain before the next title.
        y += 200;
    }
    return page;
}

// Every box in the text flow, as wide as a share of the window: the page
// follows the window's width. The columns stand side by side on a wide
// screen and one below the other on a narrow one.
Diagram* responsivePage(SiteBuilder& b)
{
    Diagram* page = b.page("index.html", "Welcome", true);
    constexpr u32 teal = 0xff1b7f86;
    constexpr u32 pale = 0xffe3f2f3;
    // Below this width of the window a column takes the whole row.
    constexpr s32 narrowScreen = 720;
    auto* header = b.flowBox(page, ElementType::ResponsiveContainer, 100, teal);
    // The header is only as high as its content, so the minimum keeps it a tall band even with two
    // short lines of text.
    header->setMinHeight(200);
    header->setPadding(20, 40, 20, 30, nullptr);
    auto* title = b.flowBox(header, ElementType::Heading, 100, 0);
    SiteBuilder::write(title, "A page for every screen", 40, white, true, kem::render::TextStyle::AlignCenter);
    auto* tagline = b.flowBox(header, ElementType::ResponsiveContainer, 100, 0);
    // Without a minimum of its own the tagline takes just the height of its text.
    tagline->setMinHeight(0);
    SiteBuilder::write(tagline, "This page follows the width of the window it is shown in.", 18, 0xffd6f0f1, false,
                       kem::render::TextStyle::AlignCenter);
    const char* columns[] = {"Fast\n\nLight pages that load in a moment.",
                             "Clear\n\nLarge text that reads well on a phone.",
                             "Yours\n\nChange the words and colours to make it your own."};
    for (const char* words : columns)
    {
        // Three columns of 33 percent make 99 and stay in one row; 34 would make 102 and push the
        // last one down.
        auto* column = b.flowBox(page, ElementType::ResponsiveContainer, 33, pale);
        // The white border sets the pale columns apart. They stand side by side in the flow
        // without any position that could leave a gap.
        column->setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
        column->setBorderWidth(10, nullptr);
        column->setBorderColor(white, nullptr);
        SiteBuilder::write(column, words, 17, ink);
        // The rule attaches itself to the column it is constructed for, so only the creator's
        // reference is dropped below. In a window 600 wide, which is under 720, each column
        // becomes 100 percent wide and the three stand one below the other.
        auto* breakPoints = new WebBreakPointDataContainer(column, nullptr);
        breakPoints->addWidthInPercentBelow(narrowScreen, 100);
        breakPoints->drop();
    }
    return page;
}

// The login the members template documents in its description (never in
// its pages, which are published). Only the hash of its password is in the
// project, as with every login; it was made once (bcrypt, cost 10), as a new
// hash would change the template's bytes. Its password is among the known
// ones publishing warns about (model/site/KnownPasswords.h).
constexpr char membersUser[] = "member";
constexpr char membersPasswordHash[] = "$2y$10$.g.SId3CmNu8F5nOM2pPHem/KouphUdpjQduRS1HY.IQq26Pt0P5y";
// Appended to the description as it stands, hence its own line end. It must be changed together
// with the user name and the hash above, or the description names a login that does not work.
constexpr char membersLogin[] = "login: user member, password letmein\n";

// A club's site whose members page only members see: the page holds a
// password protection, the project its login page and one login.
Diagram* membersSite(SiteBuilder& b)
{
    Diagram* home = b.page("index.html", "Riverside Rowing Club");
    Diagram* members = b.page("members.php", "Members");
    // Both pages exist before the bars are made, as the links need their ids.
    const std::vector<Diagram*> pages = {home, members};
    const std::vector<const char*> labels = {"Home", "Members"};
    constexpr u32 navy = 0xff23406b;
    constexpr u32 pale = 0xffe6edf6;
    for (Diagram* page : pages)
    {
        b.textBox(page, 0, 0, 960, 110, navy, "", 16, white);
        b.heading(page, 1, 40, 25, 880, "Riverside Rowing Club", white);
        navigation(b, page, pages, labels, 110, pale, navy);
    }
    b.heading(home, 2, 40, 190, 880, "Welcome aboard", ink);
    b.textBox(home, 40, 250, 880, 120, 0,
              "We row on the river every Saturday morning, in any weather. Guests are welcome to join a trial "
              "session. Members find the boat bookings and the club news on the members page, after logging in.",
              18, ink);
    b.textBox(home, 40, 400, 420, 160, pale, "Trial sessions\n\nSaturdays at 8, from the boat house.", 17, ink);

    b.heading(members, 2, 40, 190, 880, "For members only", ink);
    b.textBox(members, 40, 250, 880, 120, 0,
              "Only visitors who have logged in see this page. Boat bookings for next month open on the first "
              "Monday; the summer regatta needs helpers at the finish line.",
              18, ink);
    b.textBox(members, 40, 400, 880, 120, pale,
              "Select the dark Password Protection box on this page to give your members' names and passwords in "
              "the Properties pane. The template's description names the login it comes with for trying it: give it a "
              "password of your own before you publish.",
              16, ink);
    // The element is handled as a plain WebDocumentNode, because only its place and size are set
    // and no text is written into it. At y = 560 it stands below the box that explains it, which
    // ends at 520.
    b.box<WebDocumentNode>(members, ElementType::PasswordProtection, 40, 560, 170, 30, 0);
    // The protected page gets the extension php, in line with the file name it was given above.
    members->setFileExtension(u"php", nullptr);
    bool added = false;
    // added is an answer of the call that has no use here; the variable only satisfies the
    // parameter.
    ensureLoginPage(b.site(), *members, added, nullptr);
    SUserAndPasswordData user;
    user.userName = wide(membersUser);
    // The password field takes the hash, so the plain password does not reach the saved project.
    user.password = wide(membersPasswordHash);
    b.site().getPasswordProtectionData().users.push_back(user);
    return home;
}

// The list is built on the first call and shared by both public functions. An entry's position
// also decides its random seed, so inserting or moving one changes the ids, and with them the
// bytes, of the entries behind it; a new template disturbs nothing at the end.
const std::vector<STemplate>& templates()
{
    static const std::vector<STemplate> all = {
        {"personal", 10, "Personal Page", nullptr, personalPage},
        {"business", 20, "Small Business", nullptr, businessSite},
        {"portfolio", 30, "Portfolio", nullptr, portfolioPage},
        {"blog", 40, "Blog", nullptr, blogPage},
        {"responsive", 50, "Responsive Page", nullptr, responsivePage},
        {"members", 60, "Members", membersLogin, membersSite},
    };
    return all;
}

// A failed open or write leaves the stream in a failed state, so one check at the end covers them
// all. It has to follow close, which flushes the buffer and may be the first to notice a full
// disk. Binary mode keeps the line ends as given.
bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return static_cast<bool>(out);
}
} // namespace

// The names come in the order of the table and are the base names of the files written.
std::vector<std::string> templateNames()
{
    std::vector<std::string> names;
    for (const STemplate& shipped : templates())
        names.push_back(shipped.name);
    return names;
}

// Answers an empty string on success, otherwise a message naming the file that failed. The folder
// must exist already, as the streams used here do not create one.
std::string writeShippedTemplates(const std::string& folder, kem::render::WebRenderer& renderer)
{
    for (size_t i = 0; i < templates().size(); ++i)
    {
        const STemplate& shipped = templates()[i];
        // Element Ids are random: a fixed seed makes the same bytes each time.
        kem::core::randomSetSeed(static_cast<s32>(4242 + i));
        // A builder for each round keeps the projects apart. It is created after the seed is set,
        // so even the ids of the first page depend on nothing but the template's position; the
        // third template, for example, uses 4242 + 2 = 4244.
        SiteBuilder builder;
        Diagram* first = shipped.build(builder);
        // Has to be set before saving to become part of the project file.
        builder.site().setActivePageId(first->getId());
        const std::string base = folder + "/" + shipped.name;
        if (!builder.site().saveAs(kem::core::utf8ToWide((base + ".qfdt").c_str()), 0))
            return "cannot save " + base + ".qfdt";
        // Drawn from the page in memory, which is alive as long as builder is; the saved file is
        // not read back.
        const wxImage picture = drawTemplatePicture(*first, renderer);
        // The content is PNG although the name ends in bmp, so the type is given explicitly and
        // not taken from the name. wxImage needs its PNG handler registered by the caller for
        // this. IsOk is asked first, so that an invalid image is never saved.
        if (!picture.IsOk() || !picture.SaveFile(wxString::FromUTF8(base + ".bmp"), wxBITMAP_TYPE_PNG))
            return "cannot draw " + base + ".bmp";
        // For the first entry this gives the line "priority: 10" and then "displaytext:Personal
        // Page;". Further lines follow only where the table has them, as a null pointer must not
        // be added to a string.
        const std::string description = "priority: " + std::to_string(shipped.priority) +
                                        "\ndisplaytext:" + shipped.label + ";\n" +
                                        (shipped.moreDescription ? shipped.moreDescription : "");
        if (!writeFile(base + ".txt", description))
            return "cannot write " + base + ".txt";
    }
    return std::string();
}
} // namespace shippedtemplates
