#include "elements/forms/WebDocumentNodePasswordProtection.h"

#include "elements/support/ElementCopy.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "core/text/kemFileNameText.h"
#include "elements/support/NumberedRows.h"
#include "elements/support/OwnLayerDrawing.h"
#include "model/element/ElementAttributes.h"
#include "model/output/WebSitePublisher.h"
#include "model/platform/PasswordHash.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "render/TextStyle.h"
#include "render/WebRenderer.h"

#include <string>
#include <string_view>
#include <vector>

using kem::s32;
using kem::u32;
using kem::core::recti;
using kem::core::stringw;

namespace
{
// Every page kind of the project, depth first, in stored order.
std::vector<WebHierarchicalElement*> projectPages(WebDocument& project)
{
    WebElementList found;
    project.collectAllOfType(ElementType::Page, found, false);
    std::vector<WebHierarchicalElement*> pages;
    for (WebHierarchicalElement* page : found)
        pages.push_back(page);
    return pages;
}

// The logins and login page exactly as the project holds them, under keys of
// their own: only undo snapshots, which stay in memory, carry this set.
constexpr const char* loginsKey = "Logins Kept";
constexpr const char* pageIdKey = "Password Page Id";

kem::RefPtr<kem::io::IAttributes> keepLogins(const SPasswordProtectionData& data)
{
    auto kept = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    kept->addInt(pageIdKey, data.pageId);
    kept->addInt(loginsKey, static_cast<s32>(data.users.size()));
    for (u32 i = 0; i < data.users.size(); ++i)
    {
        const s32 n = static_cast<s32>(i) + 1;
        kept->addStringW(numberedKey("Kept User ", n).c_str(), data.users[i].userName.c_str());
        kept->addStringW(numberedKey("Kept Hash ", n).c_str(), data.users[i].password.c_str());
    }
    return kept;
}

// False when the set is not one keepLogins made.
bool restoreLogins(kem::io::IAttributes& kept, SPasswordProtectionData& data)
{
    const s32 countAt = kept.findAttribute(loginsKey);
    const s32 pageAt = kept.findAttribute(pageIdKey);
    if (countAt < 0 || pageAt < 0)
        return false;
    data.pageId = kept.getInt(pageAt);
    data.users.clear();
    const s32 count = kept.getInt(countAt);
    for (s32 n = 1; n <= count; ++n)
    {
        SUserAndPasswordData user;
        user.userName = kept.getStringW(numberedKey("Kept User ", n).c_str());
        user.password = kept.getStringW(numberedKey("Kept Hash ", n).c_str());
        data.users.push_back(user);
    }
    return true;
}

// A user name as a visitor types it into the login form: trimmed, blanks and
// the characters a file name refuses taken out, every other character outside
// A-Z, a-z, 0-9, '.' and '-' made '_'.
stringw cleanUserName(stringw typed)
{
    typed.trim();
    stringw kept;
    for (u32 i = 0; i < typed.size(); ++i)
        if (std::u16string_view(u" /\\:*?\"<>|").find(typed[i]) == std::u16string_view::npos)
            kept += typed[i];
    kem::core::sanitizeFileName(kept);
    return kept;
}

bool sameLogins(const SPasswordProtectionData& a, const SPasswordProtectionData& b)
{
    if (a.pageId != b.pageId || a.users.size() != b.users.size())
        return false;
    for (u32 i = 0; i < a.users.size(); ++i)
        if (a.users[i].userName != b.users[i].userName || a.users[i].password != b.users[i].password)
            return false;
    return true;
}
} // namespace

WebDocumentNodePasswordProtection::WebDocumentNodePasswordProtection(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = {170, 30};
}

WebDocument* WebDocumentNodePasswordProtection::findProject() const
{
    WebHierarchicalElement* root = getRoot();
    return root && root->getType() == ElementType::Document ? static_cast<WebDocument*>(root) : nullptr;
}

void WebDocumentNodePasswordProtection::serializeAttributes(kem::io::IAttributes* attributes,
                                                            const SAttributeOptions* options)
{
    if (!attributes)
        return;
    if (!elementattributes::SPass(options).grid)
    {
        WebDocumentNode::serializeAttributes(attributes, options);
        return;
    }
    WebDocument* project = findProject();
    if (!project)
        return;
    SPasswordProtectionData& data = project->getPasswordProtectionData();

    const std::vector<WebHierarchicalElement*> pages = projectPages(*project);
    std::vector<stringw> names;
    const char16_t* selected = u"";
    for (WebHierarchicalElement* page : pages)
        names.push_back(page->getName());
    std::vector<const char16_t*> labels;
    for (u32 i = 0; i < pages.size(); ++i)
    {
        labels.push_back(names[i].c_str());
        if (pages[i]->getId() == data.pageId)
            selected = names[i].c_str();
    }
    labels.push_back(u"");
    labels.push_back(nullptr);
    attributes->addEnum("Password Page", selected, labels.data());

    const s32 count = static_cast<s32>(data.users.size());
    for (s32 n = 1; n <= count + 1; ++n)
    {
        const SUserAndPasswordData* user = n <= count ? &data.users[static_cast<u32>(n - 1)] : nullptr;
        attributes->addStringW(numberedKey("User ", n).c_str(), user ? user->userName.c_str() : u"");
        attributes->addStringW(numberedKey("Password ", n).c_str(), user ? user->password.c_str() : u"");
    }
}

void WebDocumentNodePasswordProtection::deserializeAttributes(kem::io::IAttributes* attributes,
                                                              const SAttributeOptions* options)
{
    if (!attributes)
        return;
    const elementattributes::SPass pass(options);
    WebDocument* project = findProject();
    // An undo or redo of a logins change: the set holds nothing else.
    if (!options && project && restoreLogins(*attributes, project->getPasswordProtectionData()))
        return;
    if (!pass.grid)
        WebDocumentNode::deserializeAttributes(attributes, options);
    if (pass.file || !project)
        return;
    SPasswordProtectionData& data = project->getPasswordProtectionData();
    // The logins are the project's, not the element's: the element's own
    // before and after states do not hold them, so their change is recorded
    // here, as one more record of the property window's step.
    const SPasswordProtectionData before = data;
    readLogins(*attributes, *project);
    if (options && options->undo && !sameLogins(before, data))
        options->undo->addAttributeChange(UndoManager::EUK_ATTRIBUTES, this, keepLogins(before).get(),
                                          keepLogins(data).get());
}

void WebDocumentNodePasswordProtection::readLogins(kem::io::IAttributes& attributes, WebDocument& project)
{
    SPasswordProtectionData& data = project.getPasswordProtectionData();

    if (const s32 at = attributes.indexOf("Password Page"); at >= 0)
    {
        // A page's Id or, below 100, its place in the list: element Ids
        // are above 100, so the two never meet. -1 names no page: the site
        // has no login page then; a value that names no page leaves it.
        const std::vector<WebHierarchicalElement*> pages = projectPages(project);
        const s32 value = attributes.getInt(at);
        if (value == -1)
            data.pageId = -1;
        for (size_t j = 0; value != -1 && j < pages.size(); ++j)
            if (pages[j]->getId() == value || (value < 100 && static_cast<s32>(j) == value))
            {
                data.pageId = pages[j]->getId();
                break;
            }
    }

    // Only the property window's rows (or their undo snapshot) carry the
    // logins: any other set, a pasted copy's say, leaves them alone.
    if (attributes.findAttribute(numberedKey("User ", 1).c_str()) < 0)
        return;
    data.users.clear();
    readNumberedRows(attributes, "User ",
                     [&attributes, &data](s32 n, s32 userAt)
                     {
                         SUserAndPasswordData user;
                         user.userName = cleanUserName(attributes.getStringW(userAt));
                         if (user.userName.empty())
                             return false;
                         stringw password;
                         if (const s32 passwordAt = attributes.findAttribute(numberedKey("Password ", n).c_str());
                             passwordAt >= 0)
                             password = attributes.getStringW(passwordAt).trim();
                         if (isPasswordHash(password))
                             user.password = password;
                         else if (!password.empty())
                             user.password = makePasswordHash(password);
                         data.users.push_back(user);
                         return true;
                     });
}

WebHierarchicalElement* WebDocumentNodePasswordProtection::clone()
{
    return cloneElement(*this);
}

stringw WebDocumentNodePasswordProtection::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    if (publisher->isPreviewMode())
        publisher->write("<!-- PHP code will be inserted here when published as PHP page -->\n");
    writeChildrenHTML(file, publisher);
    return stringw();
}

void WebDocumentNodePasswordProtection::draw(kem::render::WebRenderer* renderer, SDrawOptions& options)
{
    drawInOwnLayer(*this, renderer, options,
                   [](kem::render::WebRenderer& target, const recti& rect)
                   {
                       target.fillRect(rect, 0xff646464, 1, 0xff323232, false, false);
                       kem::render::TextStyle style;
                       style.flags = kem::render::TextStyle::Bold;
                       style.size = 8;
                       style.color = 0xffc8c8c8;
                       target.setClipRect(rect);
                       drawCentredLabel(target, rect, style, kem::texts::sToolNamePasswordProtection);
                       target.resetClip();
                   });
}
