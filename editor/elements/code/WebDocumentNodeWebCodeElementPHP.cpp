/*
 * Builds the code window's note on PHP and adds a line naming the page when that name lacks
 * ".php".
 */
#include "elements/code/WebDocumentNodeWebCodeElementPHP.h"

#include "core/text/UiTexts.h"
#include "model/page/Diagram.h"

using kem::core::stringw;

stringw WebDocumentNodeWebCodeElementPHP::getEditorNote() const
{
    stringw note(kem::texts::sCodeEditDlgPhpNote);
    const WebHierarchicalElement* page = getPage(false);
    if (!page || !page->isOfType(ElementType::Page))
        return note;
    // As the publisher tells a PHP page by its name.
    const stringw name = static_cast<const Diagram*>(page)->getName();
    // Lowered in a copy: "Index.PHP" passes, and the note can still show another name as typed.
    stringw lower = name;
    lower.make_lower();
    if (lower.find(u".php") < 0)
    {
        note.append(u"\n");
        note.append(stringw(kem::texts::sCodeEditDlgPhpPageNotPhp).replaceAll(u"{1}", name));
    }
    return note;
}
