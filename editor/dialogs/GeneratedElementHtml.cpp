/*
 * Runs a single element through the site generator with a memory file as its output and returns
 * the written UTF-8 bytes as wide text. The publisher is made afresh for each call, so its
 * settings affect nothing else.
 */
#include "dialogs/GeneratedElementHtml.h"

#include "core/files/CMemoryWriteFile.h"
#include "core/text/kemUtf.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"

namespace
{
bool isPhpPage(const WebHierarchicalElement* page)
{
    if (!page || !page->isOfType(ElementType::Page))
        return false;
    // Lowered first, so "Index.PHP" counts as well.
    kem::core::stringw name = static_cast<const Diagram*>(page)->getFileNameRaw();
    name.make_lower();
    return name.find(u".php") >= 0;
}
} // namespace

kem::core::stringw generatedHtmlOf(WebHierarchicalElement& element, bool externalCss)
{
    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    // An element outside a document leaves the publisher's own HTML version in place.
    if (const auto* site = static_cast<const WebDocument*>(element.findAncestorOfType(ElementType::Document)))
        publisher->setHTMLVersion(site->getHTMLVersion());
    publisher->setIndentAlways(true);
    publisher->setUseExternalCss(externalCss);
    publisher->setPhpPagesEnabled(true);

    auto output = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    output->setFileName(isPhpPage(element.getPage(true)) ? "tmp.php" : "tmp.html");
    publisher->setPageOutputFile(output.get());
    element.writeHTML(output.get(), publisher.get());
    // Detaches the file before both objects are released.
    publisher->setPageOutputFile(nullptr);

    // The data pointer may be null when nothing was written; the length is passed along rather
    // than relying on a terminator.
    const auto* bytes = reinterpret_cast<const char*>(output->getData());
    return kem::core::utf8ToWide(kem::core::stringc(bytes ? bytes : "", static_cast<kem::u32>(output->getSize())));
}
