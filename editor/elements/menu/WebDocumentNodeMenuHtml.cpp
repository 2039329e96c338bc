/*
 * Publishes a menu as HTML, an inline script and CSS rules. writeHTML writes the menu's box with
 * its entries and then a script that creates a qfd_menu object and hands it the submenu rows of
 * each direct child entry. Those rows come from writeSubMenuItems and writeSubMenuItem, which call
 * each other to turn the entry tree into nested JavaScript arrays. Output goes through the
 * publisher, whose page file is swapped for a memory file while a row's HTML is rendered. writeCSS
 * builds its selectors from the same getHTMLId() value that writeHTML puts on the elements, so
 * both must keep using the same suffixes.
 */
#include "elements/menu/WebDocumentNodeMenu.h"

#include "core/files/CMemoryWriteFile.h"
#include "core/text/kemCssText.h"
#include "core/text/kemHtmlText.h"
#include "core/text/kemJavaScriptText.h"
#include "core/text/kemUtf.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "model/element/AdditionalCss.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebHyperlinkData.h"

#include <cmath>

using kem::s32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
// Deeper entries than this are published as plain rows.
constexpr s32 maxNestedPanes = 8;

WebDocumentNodeMenuEntry* asEntry(WebHierarchicalElement* element)
{
    return WebDocumentNodeMenuEntry::asEntry(element);
}

stringc hexColor(kem::u32 color)
{
    return kem::core::colorToCSSString(color, true, false);
}

// The text of a row for a string literal: one line, escaped.
stringw rowLiteral(stringw text)
{
    // A raw line break would end the JavaScript literal. Each CR and LF is replaced by itself, so
    // a CR LF pair becomes two spaces and the length stays the same. The text is a by-value copy,
    // so the caller's string is not changed.
    for (kem::u32 i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' || text[i] == u'\r')
            text[i] = u' ';
    return kem::core::escapeJavaScriptString(text);
}

bool publishesNestedPane(const WebDocumentNodeMenuEntry& entry, s32 depth)
{
    // Depth 0 is a row in the pane directly below a main entry. With a limit of 8, rows at depth 0
    // to 7 may open a pane, and a row at depth 8 is written as a plain link even if it holds
    // entries, which also bounds the recursion.
    return depth < maxNestedPanes && entry.holdsEntries();
}

// The arrow a row of a nested pane shows at its right end, as large as the
// row's text is 0.7 times.
stringw withArrow(const stringw& html, const WebDocumentNodeMenuEntry& entry)
{
    // The arrow copies the style of the entry's first text and changes nothing but the size, so it
    // follows the row's font.
    kem::render::TextStyle style;
    entry.getFirstTextStyle(style);
    const kem::f32 size = static_cast<kem::f32>(style.size);
    const s32 arrowSize = static_cast<s32>(size * 0.7f);
    const auto points = [](kem::f32 pixels) { return static_cast<kem::f32>(static_cast<double>(pixels) * 72 / 96); };
    // The padding moves the smaller arrow down by half the difference of the two sizes in points,
    // rounded to the nearest whole number. A text size of 16 gives an arrow of 11; 12 minus 8.25
    // points is 3.75, half of that is 1.875, and the padding becomes 2.
    const s32 pad = static_cast<s32>((points(size) - points(static_cast<kem::f32>(arrowSize))) * 0.5f + 0.5f);
    kem::render::TextStyle arrowStyle = style;
    arrowStyle.size = arrowSize;
    stringw text(u"<div style=\"white-space:nowrap; overflow:hidden;\"><span style=\"display:inline-block; "
                 u"float:left;\">");
    text += html;
    text += u"</span><span style=\"display:inline-block; float:right; padding-top:";
    text += stringw(pad);
    // The style attribute is still open here: the arrow's text style is added to it below, and the
    // quote that closes it comes with the arrow character.
    text += u"px; ";
    // Quotes in a family list would end the attribute.
    const stringw css = arrowStyle.toCss(false, false, true);
    for (kem::u32 i = 0; i < css.size(); ++i)
        text.append(css[i] == u'"' ? u'\'' : css[i]);
    text += u"\"/>&#x25BA;</span></div>";
    return text;
}
} // namespace

bool WebDocumentNodeMenu::linksToOwnPage(WebHierarchicalElement* link, WebSitePublisher* publisher) const
{
    auto* data = static_cast<WebHyperlinkData*>(link);
    // The cast keeps a null link null, so the test works after it. Links of another type than 2
    // are never taken for links to the own page.
    if (!data || data->getHyperlinkType() != 2)
        return false;
    auto* page = static_cast<Diagram*>(getPage(false));
    // On a page made from a template the page the menu is written on is
    // the page, not its template.
    if (page && publisher)
        page = publisher->resolveTemplatePage(page);
    // A page that is missing, or that resolves to null, counts as no match, so the link is then
    // written normally.
    return page && data->getLinkedPage() == page->getId();
}

void WebDocumentNodeMenu::writeSubMenuItems(WebDocumentNodeMenuEntry& entry, WebSitePublisher* publisher, s32 depth)
{
    // The index advances for menu entries alone. A skipped child of another kind therefore leaves
    // no stray comma, because the comma is written for each index but 0.
    s32 index = 0;
    for (WebHierarchicalElement* child : entry.getChildren())
        if (WebDocumentNodeMenuEntry* subEntry = asEntry(child))
            writeSubMenuItem(index++, *subEntry, publisher, depth);
}

void WebDocumentNodeMenu::writeSubMenuItem(s32 index, WebDocumentNodeMenuEntry& entry, WebSitePublisher* publisher,
                                           s32 depth)
{
    // A row is three values in the script: the text, then either a link or an array of further
    // rows, then the target, as in "News", 'news.html', ''. A row that opens a pane gets the array
    // in place of its link, so its own hyperlink is not published.
    const bool nested = publishesNestedPane(entry, depth);
    stringw href;
    stringw target;
    if (!nested)
    {
        WebHierarchicalElement* link = entry.getHyperlink();
        // A row without a link, or one that leads to the page the menu is on, gets a link that
        // does nothing and an empty target.
        if (link && !linksToOwnPage(link, publisher))
        {
            auto* data = static_cast<WebHyperlinkData*>(link);
            href = data->getHref(publisher);
            target = data->getTarget();
        }
        else
            href = u"javascript:void(0);";
    }
    if (index != 0)
        publisher->write(",\n\t\t                                   ");

    stringw text = entry.getText();
    kem::io::IWriteFile* pageFile = publisher->getPageOutputFile();
    // A text of "-" is passed on as it is, not rendered to HTML. Without a page file there is
    // nothing to swap, and the row falls back to the entry's plain text.
    if (text != stringw(u"-") && pageFile)
    {
        auto* memory = new CMemoryWriteFile();
        memory->setFileName("tmp");
        // From here until the page file is put back, whatever the publisher writes lands in
        // memory, so writeInnerHTML can be used to get a string.
        publisher->setPageOutputFile(memory);
        entry.writeInnerHTML(memory, publisher);
        stringc bytes(reinterpret_cast<const char*>(memory->getData()), static_cast<kem::u32>(memory->getSize()));
        text = kem::core::utf8ToWide(bytes);
        // The indentation of the page around it means nothing in a row.
        text.trim();
        // The arrow is added after trimming, so that the white space around the row's HTML does
        // not end up inside the arrow's span.
        if (nested)
            text = withArrow(text, entry);
        // This has to happen before the row is written below, or the row would go into the memory
        // file. It also comes before the recursion for nested rows, so no two redirections are
        // active at once.
        publisher->setPageOutputFile(pageFile);
        memory->drop();
    }
    publisher->write("\"");
    publisher->write(rowLiteral(text), true);
    publisher->write("\", ");
    if (nested)
    {
        publisher->write("[");
        // The deeper level counts towards maxNestedPanes.
        writeSubMenuItems(entry, publisher, depth + 1);
        publisher->write("]");
    }
    else
    {
        publisher->write("'");
        publisher->write(kem::core::escapeJavaScriptString(href), true);
        publisher->write("'");
    }
    // A nested row has an empty target but still writes it, which keeps three values per row.
    publisher->write(", '");
    publisher->write(kem::core::escapeJavaScriptString(target), true);
    publisher->write("'");
}

stringw WebDocumentNodeMenu::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    // Nothing is written without a file or a publisher. The returned string is empty on success
    // too, since the markup goes to the publisher.
    if (!file || !publisher)
        return stringw();
    const bool indenting = allowsHTMLIndentation(publisher);
    const char* lineEnd = indenting ? "\n" : "";
    const stringw id = getHTMLId();
    if (!AdditionalHTMLCodeBefore.empty())
        publisher->writeHtmlCode(AdditionalHTMLCodeBefore);
    const stringw scriptSource = getPageLinkTarget(publisher->addRuntimeScript(u"qfd_menu.js"), publisher);

    if (indenting)
        publisher->indent();
    publisher->write("<div id=\"");
    publisher->write(id, false);
    publisher->write("\"");
    publisher->beginStyle(true, this, nullptr);
    publisher->write(writeCSSPositionAndSize(false));
    publisher->write("text-align:left; ");
    publisher->write(writeCSSBackground(publisher, false));
    publisher->write(additionalCssText(AdditionalCSSStyle, publisher));
    publisher->endStyle(true);
    publisher->writeUserAttributes(AdditionalHTMLAttributes);
    publisher->write(">");
    publisher->write(lineEnd);

    // writeCSS sets the width and left offset under this id. The wrapper is positioned relative
    // because left has no effect on a static element.
    const stringw wrapperId = id + u"_menualignmentwrapper";
    if (MenuAlignment != EMA_LEFT)
    {
        if (indenting)
            publisher->indent();
        publisher->write("<div ");
        publisher->beginStyle(true, nullptr, wrapperId.c_str());
        publisher->write("position: relative; overflow: visible; height: 100%;");
        publisher->endStyle(true);
        publisher->write(" id=\"");
        publisher->write(wrapperId, false);
        publisher->write("\" >");
        publisher->write(lineEnd);
    }
    if (indenting)
        publisher->indent();
    publisher->write("<div ");
    publisher->writeStyle("position: relative; overflow: hidden; width: 100%; height: 100%;", nullptr);
    publisher->write(">");
    // The entries come before the script, so the elements whose ids it passes to createMenuForItem
    // are already in the page when it runs.
    WebHierarchicalElement::writeChildrenHTML(file, publisher);

    // The values written into the script are escaped: an id or a path may
    // come from the user.
    const stringw idLiteral = kem::core::escapeJavaScriptString(id);
    const stringw variable = getJavaScriptVariableName();
    // The runtime script is loaded by a plain script element ahead of the inline one; browsers run
    // the two in that order, so qfd_menu is defined when it is constructed.
    publisher->write("\n\t<script type=\"text/javascript\" src=\"");
    publisher->write(kem::core::escapeHtmlAttribute(scriptSource), false);
    publisher->write("\"></script>\n\t<script type=\"text/javascript\">\n\t\tvar ");
    publisher->write(variable, true);
    publisher->write("= new qfd_menu('");
    publisher->write(idLiteral, true);
    publisher->write("', '");
    publisher->write(idLiteral, true);
    publisher->write("', ");
    publisher->write(stringc(Padding));
    // The animations are one string of words, each followed by a space, such as "fadeMenus
    // moveHeight ". With animations on but neither kind chosen the argument is null, as it is with
    // animations off.
    if (MenuAnimations && (FadeMenu || MoveHeight))
    {
        publisher->write(", \"");
        if (FadeMenu)
            publisher->write("fadeMenus ");
        if (MoveHeight)
            publisher->write("moveHeight ");
        publisher->write("\"");
    }
    else
        publisher->write(", null");
    publisher->write(OpenMode == EOM_HOVER ? ", true" : ", false");
    publisher->write(");\n\n");
    for (WebHierarchicalElement* child : getChildren())
    {
        WebDocumentNodeMenuEntry* entry = asEntry(child);
        if (!entry)
            continue;
        publisher->write("\t\t");
        publisher->write(variable, true);
        publisher->write(".createMenuForItem('");
        publisher->write(kem::core::escapeJavaScriptString(entry->getHTMLId()), true);
        publisher->write("', [");
        // An entry without submenu entries still gets its call, with an empty array.
        writeSubMenuItems(*entry, publisher, 0);
        publisher->write("]);\n");
    }
    publisher->write("\n\t</script>\n");

    // The elements are closed in reverse order, with one unindent for each indent above. The
    // alignment test below must stay the same as the one that opened the wrapper.
    if (indenting)
        publisher->unindent(true);
    publisher->write("</div>");
    publisher->write(lineEnd);
    if (MenuAlignment != EMA_LEFT)
    {
        if (indenting)
            publisher->unindent(true);
        publisher->write("</div>");
        publisher->write(lineEnd);
    }
    if (indenting)
        publisher->unindent(true);
    publisher->write("</div>");
    publisher->write(lineEnd);
    return stringw();
}

void WebDocumentNodeMenu::writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return;
    const stringc id = kem::core::wideToUtf8(getHTMLId());
    // Rules inside the page are indented, those of an external style sheet are not.
    const char* lead = publisher->usesExternalCss() ? "" : "\t\t";
    const stringc p(Padding);
    stringc css;
    css += lead;
    css += "#" + id + " a { text-decoration: none; }\n";
    css += lead;
    css += "#" + id + "_pane { background-color: " + hexColor(PaneBackgroundColor) + "; border: 1px solid " +
           hexColor(PaneBorderColor) + "; padding-top: " + p + "px; padding-bottom: " + p + "px; ";
    // The panes take over the menu's own radius, so angular menus keep angular panes.
    if (RoundEdgesAlsoForPanes && Corners != EC_ANGULAR)
        css += cssBorderRadius();
    if (SubMenuShadow.enabled)
        css += SubMenuShadow.toCss();
    css += "}\n";
    css += lead;
    css += "#" + id + "_hr { background-color: " + hexColor(PaneBorderColor) + "; height: 1px; border: none; }\n";
    css += lead;
    css += "#" + id + "_entry { padding-left: " + p + "px; padding-right: " + p + "px; padding-top: " +
           stringc(SubMenuSpacing) + "px; padding-bottom: " + stringc(SubMenuSpacing) + "px; }\n";
    css += lead;
    css += "#" + id + "_entry:hover { background-color: " + hexColor(HoverPaneBackgroundColor) + "; color: " +
           hexColor(HoverPaneTextColor) + " !important; }\n";
    css += lead;
    // Spans inside a row may carry a colour of their own. With !important the hover colour wins
    // even over one set in a style attribute.
    css += "#" + id + "_entry:hover span { color:" + hexColor(HoverPaneTextColor) + " !important; }\n";
    css += "\t\t." + id + "_mainMenuEntry { text-align: center; }\n";
    if (UseHoverStyles)
    {
        css += "\t\t." + id + "_mainMenuEntry:hover {\tbackground-color:" + hexColor(HoverBackgroundColor) + "; }\n";
        css += "\t\t." + id + "_mainMenuEntry:hover span {\tcolor:" + hexColor(HoverTextColor) + " !important; }\n";
    }
    css += "\t\t#" + id + " .mobileEntry { display: none; } \n";
    css += "\t\t#" + id + " .normalEntry { display: block; } \n";
    if (MenuAlignment != EMA_LEFT)
    {
        // The wrapper is as wide as the entries together and is shifted by a calculated left
        // offset. For a width of 300, right alignment gives 100% - 300px and centring gives 50% -
        // 150px; an odd width loses half a pixel to the integer division.
        const s32 width = getEntriesWidth();
        css += "\t\t#" + id + "_menualignmentwrapper{ width:" + stringc(width) + "px; ";
        if (MenuAlignment == EMA_RIGHT)
            css += "left: calc(100% - " + stringc(width) + "px); ";
        else
            css += "left: calc(50% - " + stringc(width / 2) + "px); ";
        css += " } \n";
    }
    publisher->write(css);
    writeChildrenCSS(file, publisher);
}
