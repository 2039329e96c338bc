/*
 * Pairs builders that fill a rich text element with the exact HTML expected of it, and gives the
 * means to write that element into a string. A caller takes a case, runs its builder on a
 * RichText, passes the same object to writeRichTextHtml and compares the result with the case's
 * text. The builders must pin the ids of the lists they open before the writing, since those ids
 * stand in the expected text. The element's own id, text_1f, and its 150 x 40 box are set by no
 * builder, so they have to come with the RichText handed in.
 */
#pragma once

// The rich text element's HTML for the paragraph and list combinations: the
// golden outputs that the model tests compare and that the validator test
// checks for valid nesting.

#include "RichTextTestSupport.h"
#include "core/files/CMemoryWriteFile.h"
#include "model/output/WebSitePublisher.h"
#include "model/richtext/WebHyperlinkData.h"

#include <functional>
#include <string>
#include <vector>

// Both texts are plain pointers that the table fills with string literals, so a copied case stays
// valid after the vector that held it is gone.
struct SHtmlCase
{
    const char* name;
    // Changes the passed text in place and has to run before the writing. The builders in the
    // table capture nothing, so one can be run again on another RichText.
    std::function<void(RichText&)> build;
    // The whole output to the byte, with the writer's indentation and line ends; a change of white
    // space in the writer shows up as a difference here.
    const char* html;
};

// The element written alone through a publisher with inline styles.
inline std::string writeRichTextHtml(RichText& text)
{
    // A new publisher for each call, so no output file or writing state carries over from one case
    // to the next.
    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    auto page = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    // The element gets the file as an argument, but writers may also write through the publisher,
    // so the publisher needs the same file before writeHTML runs.
    publisher->setPageOutputFile(page.get());
    text->writeHTML(page.get(), publisher.get());
    // Locals go in reverse order, so page gives up its reference before the publisher is released.
    // Clearing the output file first leaves the publisher no pointer to it.
    publisher->setPageOutputFile(nullptr);
    // The length comes from the file size, so the bytes need no terminating zero. The string is a
    // copy, as the memory file's reference ends with this function.
    return std::string(reinterpret_cast<const char*>(page->getData()), page->getSize());
}

// Gives the list data of a run a fixed Id, so its list's HTML id is known.
inline void fixListId(WebTextSpan* span, kem::s32 id)
{
    // The span must have list data already, which is why the builders call listItem first. The id
    // is written in hexadecimal: 0x21 gives ol_21 or ul_21. A list takes the id of the item that
    // opens it, so ids of later items in the same list do not show.
    span->getBulletListData()->setId(id);
}

inline std::vector<SHtmlCase> richTextHtmlCases()
{
    using kem::render::TextStyle;
    // Adjacent literals join into one string, so where the source lines break means nothing; only
    // a written \n is a line end in the expected HTML.
    return {
        {"two alignments make two paragraphs",
         [](RichText& t)
         {
             // Two runs with the same alignment share one paragraph division but keep a span each,
             // and the blank at the end of the first must survive.
             t.run("left ");
             t.run("also");
             // The new alignment alone closes the left division and opens a centred one; no
             // paragraph end is needed in the text.
             t.run("centred", TextStyle::AlignCenter);
         },
         "<div style=\"position:absolute; left:0px; top:0px; width:150px; height:40px; background:none; \" "
         "id=\"text_1f\">\n"
         "  <div style=\"text-align:left;\">\n"
         "    <span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; \">left </span>\n"
         "<span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; \">also</span>    "
         "</div>\n"
         "  <div style=\"text-align:center;\">\n"
         "<span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; \">centred</span>    "
         "</div>\n"
         "  </div>\n"},
        {"padding wrapper",
         [](RichText& t)
         {
             // The first argument is the left side. CSS margins go top, right, bottom, left, so
             // the 5 comes out last, in "0px 0px 0px 5px", on an inner division with the id suffix
             // _padding.
             t->setPadding(5, 0, 0, 0, nullptr);
             t.run("padded");
         },
         "<div style=\"position:absolute; left:0px; top:0px; width:150px; height:40px; background:none; \" "
         "id=\"text_1f\">\n"
         "  <div style=\"margin: 0px 0px 0px 5px;display: flow-root; \" id=\"text_1f_padding\" >\n"
         "    <div style=\"text-align:left;\">\n"
         "      <span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">padded</span>\n"
         "      </div>\n"
         "    </div>\n"
         "  </div>\n"},
        {"padding wrapper holding a placed element: the box the element is placed in",
         [](RichText& t)
         {
             // The wrapper's expected height is the box height less the vertical padding: 40 - 10
             // - 10 = 20px.
             t->setPadding(15, 10, 15, 10, nullptr);
             t.run("padded");
             // The child adds no markup of its own to the expected HTML. It shows in the wrapper,
             // which gains position:relative, a height and a closing clear:both division that the
             // case before lacks.
             WebDocumentNode* placed = addNode(&*t);
             placed->setPositionAxes(10, 5, true, true, nullptr);
             kem::test::RecordingRenderer renderer;
             // Laid out last, once the padding, the text and the placed child are all there, so
             // the layout takes in all three.
             layOutText(renderer, *t);
         },
         "<div style=\"position:absolute; left:0px; top:0px; width:150px; height:40px; background:none; \" "
         "id=\"text_1f\">\n"
         "  <div style=\"margin: 10px 15px 10px 15px;display: flow-root; position:relative; height:20px; \" "
         "id=\"text_1f_padding\" >\n"
         "    <div style=\"text-align:left;\">\n"
         "      <span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">padded</span>\n"
         "      </div>\n"
         "    <div style=\"clear:both\"></div>\n"
         "    </div>\n"
         "  </div>\n"},
        {"ordered items with a nested item",
         [](RichText& t)
         {
             // The ¶ ends the item's paragraph and does not reach the HTML.
             WebTextSpan* a = t.run("one¶");
             // After the span come the item's running number, its level and whether the list is
             // unordered: false gives ol, true gives ul.
             RichText::listItem(a, 1, 1, false);
             fixListId(a, 0x21);
             // No id is pinned here, because this item joins the list that "one" opened and its
             // own id is not written.
             RichText::listItem(t.run("two¶"), 2, 1, false);
             WebTextSpan* c = t.run("two.one¶");
             // The deeper list opens inside the li of "two", which closes only after it; an ol
             // directly inside an ol would be invalid nesting.
             RichText::listItem(c, 3, 2, false);
             fixListId(c, 0x22);
         },
         "<div style=\"position:absolute; left:0px; top:0px; width:150px; height:40px; background:none; \" "
         "id=\"text_1f\">\n"
         "  <div style=\"text-align:left;\">\n"
         "    <ol id=\"ol_21\" style=\"margin:0; padding-left:30px; font-size: 12pt; color:#000000; \">\n"
         "      <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">one</span>        </li>\n"
         "      <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">two</span>        <ol id=\"ol_22\" style=\"margin:0; padding-left:30px; font-size: 12pt; color:#000000; "
         "\">\n"
         "          <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">two.one</span>            </li>\n"
         "          </ol>\n"
         "        </li>\n"
         "      </ol>\n"
         "    </div>\n"
         "  </div>\n"},
        {"an unordered item then an ordered one",
         [](RichText& t)
         {
             WebTextSpan* a = t.run("dot¶");
             RichText::listItem(a, 1, 1, true);
             fixListId(a, 0x31);
             WebTextSpan* b = t.run("number¶");
             // Same level but another kind, so the ul closes and an ol opens within the same
             // paragraph division. It has no start attribute although the item's number is 2: the
             // bullet before it does not count.
             RichText::listItem(b, 2, 1, false);
             fixListId(b, 0x32);
         },
         "<div style=\"position:absolute; left:0px; top:0px; width:150px; height:40px; background:none; \" "
         "id=\"text_1f\">\n"
         "  <div style=\"text-align:left;\">\n"
         "    <ul id=\"ul_31\" style=\"margin:0; padding-left:30px; font-size: 12pt; color:#000000; \">\n"
         "      <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">dot</span>        </li>\n"
         "      </ul>\n"
         "    <ol id=\"ol_32\" style=\"margin:0; padding-left:30px; font-size: 12pt; color:#000000; \">\n"
         "      <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">number</span>        </li>\n"
         "      </ol>\n"
         "    </div>\n"
         "  </div>\n"},
        {"a list item changes the alignment",
         [](RichText& t)
         {
             WebTextSpan* a = t.run("left item¶");
             // Without a level and a kind, listItem makes a bullet at level one.
             RichText::listItem(a, 1);
             fixListId(a, 0x41);
             // A list cannot span two alignment divisions, so the ul is closed and a second one
             // opened, with its own id. The centred list also gets list-style-position: inside.
             WebTextSpan* b = t.run("centred item¶", TextStyle::AlignCenter);
             RichText::listItem(b, 2);
             fixListId(b, 0x42);
             // A run with neither list nor alignment flag goes back to a left division, the third
             // one here.
             t.run("after");
         },
         "<div style=\"position:absolute; left:0px; top:0px; width:150px; height:40px; background:none; \" "
         "id=\"text_1f\">\n"
         "  <div style=\"text-align:left;\">\n"
         "    <ul id=\"ul_41\" style=\"margin:0; padding-left:30px; font-size: 12pt; color:#000000; \">\n"
         "      <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; \">left "
         "item</span>        </li>\n"
         "      </ul>\n"
         "    </div>\n"
         "  <div style=\"text-align:center;\">\n"
         "    <ul id=\"ul_42\" style=\"margin:0; padding-left:30px; font-size: 12pt; color:#000000; "
         "list-style-position: inside; \">\n"
         "      <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; \">centred "
         "item</span>        </li>\n"
         "      </ul>\n"
         "    </div>\n"
         "  <div style=\"text-align:left;\">\n"
         "<span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; \">after</span>    "
         "</div>\n"
         "  </div>\n"},
        {"an ordered list split by an alignment change counts on",
         [](RichText& t)
         {
             const char* items[] = {"one¶", "two¶", "three¶"};
             for (kem::s32 i = 0; i < 3; ++i)
             {
                 // Only the first item is left-aligned, so the list breaks between "one" and
                 // "two". The second part opens with start="2" and "three" follows in it as 3.
                 WebTextSpan* item = t.run(items[i], i == 0 ? 0 : TextStyle::AlignCenter);
                 RichText::listItem(item, i + 1, 1, false);
                 // Gives 0x71, 0x72 and 0x73, but only ol_71 and ol_72 are written, since "three"
                 // opens no list.
                 fixListId(item, 0x71 + i);
             }
         },
         "<div style=\"position:absolute; left:0px; top:0px; width:150px; height:40px; background:none; \" "
         "id=\"text_1f\">\n"
         "  <div style=\"text-align:left;\">\n"
         "    <ol id=\"ol_71\" style=\"margin:0; padding-left:30px; font-size: 12pt; color:#000000; \">\n"
         "      <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">one</span>        </li>\n"
         "      </ol>\n"
         "    </div>\n"
         "  <div style=\"text-align:center;\">\n"
         "    <ol id=\"ol_72\" start=\"2\" style=\"margin:0; padding-left:30px; font-size: 12pt; color:#000000; "
         "list-style-position: inside; \">\n"
         "      <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">two</span>        </li>\n"
         "      <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">three</span>        </li>\n"
         "      </ol>\n"
         "    </div>\n"
         "  </div>\n"},
        {"an outer ordered list reopened for a deeper item counts on",
         [](RichText& t)
         {
             // The alignment changes at "sub", which is at level two, so the outer list has to be
             // opened again just to hold it. That outer list starts at 2: its unmarked li around
             // "sub" takes the 2 and "three" is shown as 3.
             const struct
             {
                 const char* text;
                 kem::s32 level;
                 kem::s32 flags;
             } items[] = {{"one¶", 1, 0},
                          {"two¶", 1, 0},
                          {"sub¶", 2, TextStyle::AlignCenter},
                          {"three¶", 1, TextStyle::AlignCenter}};
             for (kem::s32 i = 0; i < 4; ++i)
             {
                 WebTextSpan* item = t.run(items[i].text, items[i].flags);
                 RichText::listItem(item, i + 1, items[i].level, false);
                 // The inner list is ol_83, from "sub". The reopened outer list has no item of its
                 // own to be named after, so it takes the same id with its level added, ol_83_1,
                 // which keeps the ids distinct.
                 fixListId(item, 0x81 + i);
             }
         },
         "<div style=\"position:absolute; left:0px; top:0px; width:150px; height:40px; background:none; \" "
         "id=\"text_1f\">\n"
         "  <div style=\"text-align:left;\">\n"
         "    <ol id=\"ol_81\" style=\"margin:0; padding-left:30px; font-size: 12pt; color:#000000; \">\n"
         "      <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">one</span>        </li>\n"
         "      <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">two</span>        </li>\n"
         "      </ol>\n"
         "    </div>\n"
         "  <div style=\"text-align:center;\">\n"
         "    <ol id=\"ol_83_1\" start=\"2\" style=\"margin:0; padding-left:30px; font-size: 12pt; color:#000000; "
         "list-style-position: inside; \">\n"
         "      <li style=\"list-style-type:none\">        <ol id=\"ol_83\" style=\"margin:0; padding-left:30px; "
         "font-size: 12pt; color:#000000; list-style-position: inside; \">\n"
         "          <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">sub</span>            </li>\n"
         "          </ol>\n"
         "        </li>\n"
         "      <li><span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">three</span>        </li>\n"
         "      </ol>\n"
         "    </div>\n"
         "  </div>\n"},
        {"a list starting at level three",
         [](RichText& t)
         {
             WebTextSpan* a = t.run("deep¶");
             // Nothing opened levels one and two, so both are made up as lists with one unmarked
             // li each, named ul_51_1 and ul_51_2; the item's own list keeps the plain id ul_51.
             RichText::listItem(a, 1, 3);
             fixListId(a, 0x51);
         },
         "<div style=\"position:absolute; left:0px; top:0px; width:150px; height:40px; background:none; \" "
         "id=\"text_1f\">\n"
         "  <div style=\"text-align:left;\">\n"
         "    <ul id=\"ul_51_1\" style=\"margin:0; padding-left:30px; font-size: 12pt; color:#000000; \">\n"
         "      <li style=\"list-style-type:none\">        <ul id=\"ul_51_2\" style=\"margin:0; padding-left:30px; "
         "font-size: 12pt; color:#000000; \">\n"
         "          <li style=\"list-style-type:none\">            <ul id=\"ul_51\" style=\"margin:0; "
         "padding-left:30px; font-size: 12pt; "
         "color:#000000; \">\n"
         "              <li>                <span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; "
         "color:#000000; \">deep</span>\n"
         "                </li>\n"
         "              </ul>\n"
         "            </li>\n"
         "          </ul>\n"
         "        </li>\n"
         "      </ul>\n"
         "    </div>\n"
         "  </div>\n"},
        {"escaped text, a link and a blank after a list",
         [](RichText& t)
         {
             // The & and the angle brackets must come out as entities; written as they are, the
             // PHP tag would run as code on a PHP page.
             WebTextSpan* a = t.run("Tom & Jerry <?php echo 1; ?>¶");
             RichText::listItem(a, 1);
             fixListId(a, 0x61);
             // A plain blank at the start of a line collapses in HTML, so this run is expected as
             // &nbsp;.
             t.run(" ");
             WebTextSpan* linked = t.run("link", TextStyle::Bold);
             auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
             // The & in the address is escaped too, as &amp; within the href.
             link->setURL(u"https://a.example/?a=1&b=2");
             // The local reference ends with the builder, before the HTML is written, so the link
             // has to live on through the span.
             linked->setHyperlink(link.get(), nullptr);
             // No line end may stand between the spans here: a browser would show it as a blank
             // between "link" and "touching".
             t.run("touching");
         },
         "<div style=\"position:absolute; left:0px; top:0px; width:150px; height:40px; background:none; \" "
         "id=\"text_1f\">\n"
         "  <div style=\"text-align:left;\">\n"
         "    <ul id=\"ul_61\" style=\"margin:0; padding-left:30px; font-size: 12pt; color:#000000; \">\n"
         "      <li>        <span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; "
         "\">Tom &amp; Jerry &lt;?php echo 1; ?&gt;</span>\n"
         "        </li>\n"
         "      </ul>\n"
         "<span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; \">&nbsp;</span>"
         "<span style=\"font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; font-weight:bold; "
         "\"><a href=\"https://a.example/?a=1&amp;b=2\">link</a></span><span style=\"font-size:12pt; "
         "font-family:Arial, Helvetica, sans-serif; color:#000000; \">touching</span>    </div>\n"
         "  </div>\n"},
    };
}
