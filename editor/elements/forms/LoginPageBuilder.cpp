/*
 * Gives pages with password protection what they need: a PHP file extension and one login page
 * shared by the project. protectPagesOf collects the protection elements of an element and calls
 * ensureLoginPage for the page of each; the id kept in the project's SPasswordProtectionData lets
 * later calls find the page the first one built. What changed is gathered in an SPageProtection,
 * whose operator merges results and whose note words them for the user. Undo is handed to the
 * extension change and the adding of the page, while the new page's contents are built without it.
 */
#include "elements/forms/LoginPageBuilder.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "elements/forms/WebDocumentNodeButton.h"
#include "elements/forms/WebDocumentNodeForm.h"
#include "elements/forms/WebDocumentNodeTextEdit.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"

using kem::s32;

namespace
{
// The field positions in ensureLoginPage are counted from this text, so changing its words or line
// breaks moves them: "Name:" takes 17 to 21 and its line break 22, which makes 23 the start of the
// next line.
constexpr char16_t formText[] = u"Enter password:\n\nName:\n\n\nPassword:\n\n\n\n";

// Shows the failed login's message above the last input of the page. The
// message gives its own size: the form's lines, which hold fields, are
// published with a font size of 0 and would hide it.
constexpr char16_t wrongPasswordScript[] =
    u"// this code will display a \"wrong password!\" message on the page if the password was wrong\n"
    u"\n"
    u"var wrongPasswordText = \"Wrong password!\"\n"
    u"\n"
    u"if (window.location.search.indexOf(\"msg=wrongpassword\") != -1)\n"
    u"{\n"
    u"  var arrs = document.getElementsByTagName(\"input\");\n"
    u"  if (arrs.length && arrs[arrs.length-1])\n"
    u"  {\n"
    u"    var newelem = document.createElement(\"div\");\n"
    u"    newelem.innerHTML = '<span style=\"color:red; font-size:12pt;\">' + wrongPasswordText + "
    u"'</span><br/>';\t\t\t\n"
    u"    arrs[arrs.length-1].parentNode.insertBefore(newelem, arrs[arrs.length-1]);\n"
    u"  }\n"
    u"}\n";

// A field of the login form at character index of its text.
template <class Field> Field* anchorField(WebDocumentNodeForm& form, s32 index, s32 width)
{
    // The form takes its own hold on the field when it is inserted, so the creator's reference is
    // given up only afterwards; the returned pointer is kept alive by the form.
    auto* field = new Field();
    field->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
    field->setSize(width, 30, nullptr);
    form.insertChildAt(field, index, nullptr);
    field->drop();
    return field;
}

void addWrongPasswordScript(Diagram& page)
{
    // The script element is a class of its own; a build without it makes a
    // login page that shows no message, and logs in all the same.
    WebHierarchicalElement* made = createElementByType(ElementType::CodeJavaScript, &page, nullptr);
    if (!made)
        return;
    made->drop();
    auto* script = static_cast<WebDocumentNode*>(made);
    script->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
    script->setPositionXInPercent(true);
    script->setPositionYInPercent(true);
    script->setPositionAxes(70, 45, true, true, nullptr);
    script->setSize(114, 33, nullptr);
    // The code goes in as attribute keys, so a WebDocumentNode pointer is enough and the script's
    // own class need not be known here.
    auto keys = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    keys->addStringW("Code", wrongPasswordScript);
    keys->addBool("CreateDivAroundCode", false);
    script->deserializeAttributes(keys.get(), nullptr);
}
// The language the project's pages are written in: the protected page's,
// else the first a page of the project has.
kem::core::stringw languageOf(WebDocument& project, const Diagram& protectedPage)
{
    if (!protectedPage.getLanguage().empty())
        return protectedPage.getLanguage();
    WebElementList pages;
    project.collectAllOfType(ElementType::Page, pages, false);
    // With no language on any page the result is empty.
    for (const WebHierarchicalElement* page : pages)
        if (const kem::core::stringw& language = static_cast<const Diagram*>(page)->getLanguage(); !language.empty())
            return language;
    return kem::core::stringw();
}
} // namespace

Diagram* ensureLoginPage(WebDocument& project, const Diagram& protectedPage, bool& added, UndoManager* undo)
{
    added = false;
    SPasswordProtectionData& data = project.getPasswordProtectionData();
    // An id of -1 means no login page yet. An id whose page is gone, or that names something other
    // than a page, falls through and a new page is made.
    if (data.pageId != -1)
        if (WebHierarchicalElement* found = project.findById(data.pageId, true);
            found && found->isOfType(ElementType::Page))
            return static_cast<Diagram*>(found);

    WebHierarchicalElement* made = project.addPage(undo, nullptr, protectedPage.isResponsive());
    if (!made)
        return nullptr;
    added = true;
    auto* page = static_cast<Diagram*>(made);
    WebHierarchicalElement::makeUniqueName(page, ElementType::Page, u"login", u".php", false, true);
    // Kept so that the next call returns this page instead of adding another.
    data.pageId = page->getId();
    page->setTitle(protectedPage.getTitle().empty() ? kem::core::stringw(kem::texts::sLoginPageTitle)
                                                    : protectedPage.getTitle());
    page->setLanguage(languageOf(project, protectedPage));
    page->insertText(u"\n\n\n", 0, nullptr);

    auto* form = new WebDocumentNodeForm(page);
    form->drop();
    form->setSizeWithUndo(50, -1, nullptr);
    form->setSizeXInPercent(true, nullptr);
    form->setMinWidth(270, nullptr);
    form->setBackgroundColor(0xffe5e5e5, nullptr);
    form->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    form->setAlignmentWhenAnchoredInText(0x100, nullptr);
    form->insertText(formText, 0, nullptr);
    // The words before the fields are the form's text, which no screen
    // reader ties to a field: each field names itself as they do.
    auto* name = anchorField<WebDocumentNodeTextEdit>(*form, 23, 250);
    name->setName(u"name");
    name->setAdditionalHTMLAttributes(u"aria-label=\"Name\"");
    // Counting the name field as one character, "Password:" now takes 26 to 34 and its line break
    // 35, so 36 starts the line below.
    auto* password = anchorField<WebDocumentNodeTextEdit>(*form, 36, 250);
    password->setPasswordField(true);
    password->setName(u"password");
    password->setAdditionalHTMLAttributes(u"aria-label=\"Password\"");
    // The password field at 36 and line breaks at 37 and 38 put the button at 39, with an empty
    // line between.
    anchorField<WebDocumentNodeButton>(*form, 39, 100)->setLabel(u"OK");

    addWrongPasswordScript(*page);
    return page;
}

SPageProtection& SPageProtection::operator|=(const SPageProtection& other)
{
    extensionChanged |= other.extensionChanged;
    loginPageAdded |= other.loginPageAdded;
    return *this;
}

kem::core::stringw SPageProtection::note() const
{
    // An empty text means there is nothing to report.
    if (!extensionChanged && !loginPageAdded)
        return kem::core::stringw();
    kem::core::stringw note(kem::texts::sNotePwdProtectHeader);
    if (extensionChanged)
    {
        note += u"\n\n- ";
        note += kem::texts::sNoteExtensionChangedToPHP;
    }
    if (loginPageAdded)
    {
        note += u"\n\n- ";
        note += kem::texts::sNoteAddedPasswordPage;
    }
    return note;
}

SPageProtection protectPagesOf(WebHierarchicalElement& element, UndoManager* undo)
{
    SPageProtection changes;
    WebHierarchicalElement* root = element.getRoot();
    // The cast to WebDocument below depends on this check; an element outside a document changes
    // nothing.
    if (!root || root->getType() != ElementType::Document)
        return changes;
    WebElementList protections;
    element.collectAllOfType(ElementType::PasswordProtection, protections, true);
    for (WebHierarchicalElement* protection : protections)
    {
        WebHierarchicalElement* itsPage = protection->getPage(false);
        if (!itsPage || !itsPage->isOfType(ElementType::Page))
            continue;
        auto* page = static_cast<Diagram*>(itsPage);
        // The |= makes the call for each page; a short-circuiting || would skip the later pages
        // once one had changed.
        changes.extensionChanged |= page->setFileExtension(u"php", undo);
        bool added = false;
        ensureLoginPage(*static_cast<WebDocument*>(root), *page, added, undo);
        // With three protections and no login page, the first call adds it and the other two find
        // it; the flag stays true.
        changes.loginPageAdded |= added;
    }
    return changes;
}
