/*
 * Keeps the settings of a site at the root of its element tree. It reads and writes them as
 * attributes, creates folders and pages under free names, ranks the font families in use and
 * remembers a hash for each uploaded file. Attributes come in two forms, told apart by
 * EAOF_PROJECT_FILE: only the project file carries the active page, the numbered lists of uploads
 * and logins, and the upload password in protected form. Loading must mirror saving key by key.
 * While a ScopedLoginPageKnown lives, findKnownLoginPage answers from the page it looked up.
 */
#include "model/site/WebDocument.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "core/text/kemFileNameText.h"
#include "core/containers/kemMap.h"
#include "model/page/Diagram.h"
#include "model/platform/PasswordHash.h"
#include "model/platform/ProtectedText.h"
#include "model/site/PublishedNames.h"
#include "model/site/WebFolder.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/ScopedAttributeChange.h"
#include "model/tree/UndoManager.h"

#include <string>
#include <unordered_map>

using kem::s32;
using kem::u32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
constexpr char16_t defaultImageSubDirectory[] = u"qfd_images";
constexpr char16_t defaultFontFamily[] = u"Arial, Helvetica, sans-serif";
constexpr s32 nameSearchTries = 19999;

// Builds the keys of list entries: "PwdProtDataName" and 2 give "PwdProtDataName2". Saving and
// loading both count from 1.
stringc numberedKey(const char* key, s32 n)
{
    stringc text(key);
    text.appendNumber(n);
    return text;
}

// The position of the first attribute of each name; -1 (which the getters
// answer with their defaults) for a name that is not there.
class NumberedKeyIndex
{
public:
    explicit NumberedKeyIndex(const kem::io::IAttributes& attributes)
    {
        const s32 count = static_cast<s32>(attributes.getAttributeCount());
        // emplace leaves an existing entry alone, which is what lets the first of two equal names
        // win.
        for (s32 i = 0; i < count; ++i)
            Positions.emplace(attributes.getAttributeName(i), i);
    }
    s32 find(const char* key, s32 n) const
    {
        const auto it = Positions.find(numberedKey(key, n).c_str());
        return it == Positions.end() ? -1 : it->second;
    }

private:
    std::unordered_map<std::string, s32> Positions;
};

struct SSortByAmountUsed
{
    stringw family;
    s32 count = 0;

    // The heap sort puts the most used first.
    bool operator<(const SSortByAmountUsed& other) const { return count > other.count; }
};

// Counts the element itself and everything below it. Elements that report an empty family gather
// under the empty key, which getFontFamiliesUsed later adds to the default family.
void countFontFamilies(const WebHierarchicalElement& element, kem::core::map<stringw, s32>& counts)
{
    stringw family;
    if (element.getUsedFontFamily(family))
    {
        if (auto* node = counts.find(family))
            node->setValue(node->getValue() + 1);
        else
            counts.insert(family, 1);
    }
    for (const WebHierarchicalElement* child : element.getChildren())
        countFontFamilies(*child, counts);
}
} // namespace

// Both arguments are ignored: the document is the root, so it has no parent to join.
WebDocument::WebDocument(WebHierarchicalElement*, UndoManager*) : ImageSubDirectory(defaultImageSubDirectory) {}

void WebDocument::setFileName(const char16_t* fileName)
{
    if (fileName)
        FileName = fileName;
}

void WebDocument::setImageSubDirectory(const stringw& folder, UndoManager* undo)
{
    if (folder == ImageSubDirectory)
        return;
    // Stands before the assignment and lives to the end of the function, so its scope spans both
    // the new value and its normalising.
    ScopedAttributeChange change(*this, undo);
    ImageSubDirectory = folder;
    normalizeImageSubDirectory(ImageSubDirectory);
}

void WebDocument::setUseExternalCSS(bool use, UndoManager* undo)
{
    // Must come before the assignment: the field is passed as the old value, together with the new
    // one and the field's address.
    if (undo)
        undo->addBoolChange(UndoManager::EUK_BOOL, this, UseExternalCSS, use, &UseExternalCSS);
    UseExternalCSS = use;
}

void WebDocument::setHTMLEncodeUnicodeCharacters(bool encode, UndoManager* undo)
{
    if (undo)
        undo->addBoolChange(UndoManager::EUK_BOOL, this, EncodeUnicodeCharacters, encode, &EncodeUnicodeCharacters);
    EncodeUnicodeCharacters = encode;
}

void WebDocument::setHTMLVersion(s32 version, UndoManager* undo)
{
    if (undo)
        undo->addIntChange(UndoManager::EUK_INT, this, HTMLVersion, version, &HTMLVersion);
    HTMLVersion = version;
}

void WebDocument::setLocalPublishTarget(const stringw& target, UndoManager* undo)
{
    if (target == LocalPublishTarget)
        return;
    ScopedAttributeChange change(*this, undo);
    LocalPublishTarget = target;
}

void WebDocument::normalizeImageSubDirectory(stringw& folder)
{
    // The rule of every name the publisher gives a copied file.
    folder = kem::core::makeSafeFileBaseName(folder);
}

stringw WebDocument::getUploadedFileHash(const stringw& relativePath) const
{
    return getUploadedFileHash(stringw(), relativePath);
}

// Location and path together are the key. An empty result means that no hash is known for the
// pair.
stringw WebDocument::getUploadedFileHash(const stringw& location, const stringw& relativePath) const
{
    for (const SWebUploadedFileData& entry : UploadedFiles)
        if (entry.location == location && entry.fileName == relativePath)
            return entry.hash;
    return stringw();
}

void WebDocument::setUploadedFileHash(const stringw& relativePath, const stringw& hash)
{
    setUploadedFileHash(stringw(), relativePath, hash);
}

// Replaces the hash of a known pair in place, so a pair keeps one entry. The same path under two
// locations has two entries, each with its own hash.
void WebDocument::setUploadedFileHash(const stringw& location, const stringw& relativePath, const stringw& hash)
{
    for (SWebUploadedFileData& entry : UploadedFiles)
        if (entry.location == location && entry.fileName == relativePath)
        {
            entry.hash = hash;
            return;
        }
    // The values follow the field order of the struct, not that of the parameters. All three are
    // strings, so a swap would compile unnoticed.
    UploadedFiles.push_back({relativePath, hash, location});
}

// Appends to out, most used family first, at most maximum of them. With 3 uses of no family, 2 of
// the default and 4 of Georgia, the default counts 5 and comes before Georgia; a maximum of 1
// returns the default alone.
void WebDocument::getFontFamiliesUsed(kem::core::array<stringw>& out, s32 maximum)
{
    kem::core::map<stringw, s32> counts;
    for (const WebHierarchicalElement* child : getChildren())
        countFontFamilies(*child, counts);

    // Text without a family of its own is shown in the default one.
    s32 defaultCount = 0;
    if (auto* node = counts.find(stringw()))
    {
        defaultCount = node->getValue();
        counts.remove(stringw());
    }
    // The default family is inserted even with a count of 0, so it is a candidate on a site
    // without any text.
    if (auto* node = counts.find(stringw(defaultFontFamily)))
        node->setValue(node->getValue() + defaultCount);
    else
        counts.insert(stringw(defaultFontFamily), defaultCount);

    kem::core::array<SSortByAmountUsed> families;
    for (auto it = counts.begin(); !it.atEnd(); ++it)
        families.push_back({it->getKey(), it->getValue()});
    if (families.size() > 1)
        families.sort();
    for (u32 i = 0; i < families.size() && static_cast<s32>(i) < maximum; ++i)
        out.push_back(families[i].family);
}

WebHierarchicalElement* WebDocument::addFolder(UndoManager* undo, WebHierarchicalElement* folder)
{
    auto* created = new WebFolder(folder ? folder : this, undo);
    for (s32 n = 1; n <= nameSearchTries; ++n)
    {
        stringw candidate(kem::texts::sUntitledFolder);
        candidate.appendNumber(n);
        // Changes the candidate in place before the tests, so the name tested is exactly the name
        // set.
        kem::core::makeFileNameFromText(candidate);
        if (!findByTypeAndName(ElementType::Folder, candidate, false) && created->isNameUnique(candidate, true))
        {
            created->setName(candidate);
            break;
        }
    }
    // Gives up the creator's reference; the tree keeps the folder alive and the caller gets a
    // pointer it does not own.
    created->drop();
    return created;
}

WebHierarchicalElement* WebDocument::addPage(UndoManager* undo, WebHierarchicalElement* folder, bool responsive,
                                             const WebHierarchicalElement* beside)
{
    const ElementTypeCode code = responsive ? ElementType::ResponsivePage : ElementType::Page;
    WebHierarchicalElement* page = createElementByType(code, folder ? folder : this, undo);
    if (!page)
        return nullptr;
    // Counted after the page was created, so 1 means the new page itself is the only one. It is
    // then called "index.html"; later pages get the untitled name.
    const bool onlyPage = countOfTypeRecursive(ElementType::Page, true) == 1;
    nameNewPage(*page, onlyPage ? u"index" : kem::texts::sUntitledPage, u".html", false);
    // A page of the site in no language would be published without one
    // beside pages that have it. Whatever class the factory made for the
    // code is asked only when it is a page of ours.
    const auto languageOf = [](const WebHierarchicalElement* other)
    {
        const auto* diagram = dynamic_cast<const Diagram*>(other);
        return diagram ? diagram->getLanguage() : stringw();
    };
    // beside may be null: the cast then yields null and the language is empty, which leads to the
    // search below.
    stringw language = beside != page ? languageOf(beside) : stringw();
    if (language.empty())
    {
        WebElementList pages;
        collectAllOfType(ElementType::Page, pages, false);
        // Stops at the first other page that has a language; the assignment inside the condition
        // keeps it. If none has one, language ends up empty and the new page is left as made.
        for (const WebHierarchicalElement* other : pages)
            if (other != page && !(language = languageOf(other)).empty())
                break;
    }
    if (auto* made = dynamic_cast<Diagram*>(page); made && !language.empty())
        made->setLanguage(language);
    page->drop();
    return page;
}

WebHierarchicalElement* WebDocument::addPageTemplate(UndoManager* undo)
{
    WebHierarchicalElement* page = createElementByType(ElementType::StylePage, this, undo);
    if (!page)
        return nullptr;
    // No suffix, and a number from the first template on, unlike pages, whose first try has none.
    nameNewPage(*page, kem::texts::sUntitledStylePage, u"", true);
    page->drop();
    return page;
}

// Pages are compared across the whole document, folders only among the page's siblings. The page
// itself is skipped in both loops, so its present name does not stand in its own way.
bool WebDocument::isPageNameFree(const WebHierarchicalElement& page, const stringw& candidate) const
{
    const SPublishedNames names = publishedNamesOf(page, candidate);
    WebElementList pages;
    // Collecting is not a const method, though this query only reads the pages it gets.
    const_cast<WebDocument*>(this)->collectAllOfType(ElementType::Page, pages, false);
    for (const WebHierarchicalElement* other : pages)
        if (other != &page && names.sharesOneWith(publishedNamesOf(*other, other->getName())))
            return false;
    // A folder beside the page publishes a directory of that name.
    if (const WebHierarchicalElement* parent = page.getParent())
        for (const WebHierarchicalElement* sibling : parent->getChildren())
            if (sibling != &page && sibling->isOfType(ElementType::Folder) &&
                names.sharesOneWith(publishedNamesOf(*sibling, sibling->getName())))
                return false;
    return true;
}

// Tries base, then base with 2, 3 and so on: "index.html", "index2.html". With forceNumber the
// first try already ends in 1. When no try is free the page keeps the name it was created with.
void WebDocument::nameNewPage(WebHierarchicalElement& page, const char16_t* base, const char16_t* suffix,
                              bool forceNumber)
{
    for (s32 n = 1; n <= nameSearchTries; ++n)
    {
        stringw candidate(base);
        if (n > 1 || forceNumber)
            candidate.appendNumber(n);
        candidate += suffix;
        kem::core::makeFileNameFromText(candidate);
        if (isPageNameFree(page, candidate))
        {
            page.setName(candidate);
            return;
        }
    }
}

// Cuts the new site's ties to the file and publishing targets of the template. The upload hashes
// go too, since they describe files sent to the old address. Pages, logins and the other settings
// stay, and no undo is recorded.
void WebDocument::startFromTemplate()
{
    FileName = stringw();
    LocalPublishTarget = stringw();
    UploadAddress = stringw();
    UploadUserName = stringw();
    UploadPassword = stringw();
    SaveUploadPassword = false;
    UploadedFiles.clear();
}

const stringw& WebDocument::getName() const
{
    return FileName;
}

void WebDocument::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    WebHierarchicalElement::serializeAttributes(attributes, options);
    if (!attributes)
        return;
    // Without options the set counts as a plain one, not as a project file.
    const bool projectFile = options && options->has(SAttributeOptions::EAOF_PROJECT_FILE);

    if (projectFile)
        attributes->addInt("ActivePageId", ActivePageId);
    attributes->addStringW("LocalPublishTarget", LocalPublishTarget.c_str());
    if (projectFile)
    {
        attributes->addStringW("InternetUploadAdress", UploadAddress.c_str());
        attributes->addStringW("InternetUploadUserName", UploadUserName.c_str());
        // Never in clear text; nothing at all unless the user asked to keep
        // it. One that cannot be protected is not kept either: the file does
        // not claim it, and the save reports the loss.
        stringw storedPassword;
        bool keepPassword = SaveUploadPassword;
        if (keepPassword && !ProtectedText::protect(UploadPassword, storedPassword))
        {
            keepPassword = false;
            UploadPasswordLost = true;
        }
        // Both keys are written even when no password is kept. The flag is keepPassword, so after
        // a failed protection the file says false while the setting in memory stays on.
        attributes->addStringW("InternetUploadPassword", storedPassword.c_str());
        attributes->addBool("InternetUploadSavePassword", keepPassword);
        attributes->addBool("InternetSkipBigFileUpload", SkipBigFileUpload);
        attributes->addBool("InternetSkipOldFileUpload", SkipOldFileUpload);
    }
    attributes->addStringW("ImageSubDirectory", ImageSubDirectory.c_str());
    attributes->addBool("UseExternalCSS", UseExternalCSS);
    attributes->addBool("HTMLEncodeUnicodeCharacters", EncodeUnicodeCharacters);
    if (!projectFile)
        return;

    // Numbers must run from 1 without a gap, because loading stops at the first missing name. The
    // place is left out when empty; loading then gets the getter's default for it.
    for (u32 i = 0; i < UploadedFiles.size(); ++i)
    {
        const s32 n = static_cast<s32>(i) + 1;
        attributes->addStringW(numberedKey("UploadedFileDataName", n).c_str(), UploadedFiles[i].fileName.c_str());
        attributes->addStringW(numberedKey("UploadedFileDataHash", n).c_str(), UploadedFiles[i].hash.c_str());
        if (!UploadedFiles[i].location.empty())
            attributes->addStringW(numberedKey("UploadedFileDataPlace", n).c_str(), UploadedFiles[i].location.c_str());
    }
    attributes->addInt("PwdProtDataPageId", PasswordProtection.pageId);
    for (u32 i = 0; i < PasswordProtection.users.size(); ++i)
    {
        const s32 n = static_cast<s32>(i) + 1;
        const SUserAndPasswordData& user = PasswordProtection.users[i];
        attributes->addStringW(numberedKey("PwdProtDataName", n).c_str(), user.userName.c_str());
        // A value that is not a hash is written as empty, so clear text does not reach the file.
        // The user's entry stays, which keeps the numbering whole.
        const stringw hash = isPasswordHash(user.password) ? user.password : stringw();
        attributes->addStringW(numberedKey("PwdProtDataPwd", n).c_str(), hash.c_str());
    }
}

// Most keys are applied only when present, so a partial set leaves the other settings as they are.
// The image folder is different: without its key it returns to the default.
void WebDocument::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    WebHierarchicalElement::deserializeAttributes(attributes, options);
    if (!attributes)
        return;
    const bool projectFile = options && options->has(SAttributeOptions::EAOF_PROJECT_FILE);

    if (projectFile)
        ActivePageId = attributes->getInt("ActivePageId");
    if (attributes->existsAttribute("LocalPublishTarget"))
        LocalPublishTarget = attributes->getStringW("LocalPublishTarget");
    if (attributes->existsAttribute("InternetUploadAdress"))
        UploadAddress = attributes->getStringW("InternetUploadAdress");
    if (attributes->existsAttribute("InternetUploadUserName"))
        UploadUserName = attributes->getStringW("InternetUploadUserName");
    if (attributes->existsAttribute("InternetUploadPassword"))
    {
        const stringw stored = attributes->getStringW("InternetUploadPassword");
        // A file holds only the protected form: what does not open (another
        // user's, another machine's, or clear text) is no password at all.
        if (projectFile)
            ProtectedText::unprotect(stored, UploadPassword);
        else
            UploadPassword = stored;
    }

    struct SBoolKey
    {
        const char* key;
        bool WebDocument::*field;
    };
    // A new bool setting needs an entry here as well as its addBool in serializeAttributes, or it
    // is saved and never read back.
    static constexpr SBoolKey boolKeys[] = {
        {"InternetUploadSavePassword", &WebDocument::SaveUploadPassword},
        {"InternetSkipBigFileUpload", &WebDocument::SkipBigFileUpload},
        {"InternetSkipOldFileUpload", &WebDocument::SkipOldFileUpload},
        {"UseExternalCSS", &WebDocument::UseExternalCSS},
        {"HTMLEncodeUnicodeCharacters", &WebDocument::EncodeUnicodeCharacters},
    };
    for (const SBoolKey& key : boolKeys)
        if (attributes->existsAttribute(key.key))
            this->*key.field = attributes->getBool(key.key);

    if (attributes->existsAttribute("ImageSubDirectory"))
    {
        ImageSubDirectory = attributes->getStringW("ImageSubDirectory");
        // Normalised again on loading, because the attributes may hold a name that never went
        // through the setter.
        normalizeImageSubDirectory(ImageSubDirectory);
    }
    else
    {
        ImageSubDirectory = defaultImageSubDirectory;
    }
    if (!projectFile)
        return;

    // Lists may be long and a file may be hostile: the numbered keys are
    // looked up through one index instead of a scan per key.
    const NumberedKeyIndex keys(*attributes);
    UploadedFiles.clear();
    for (s32 n = 1;; ++n)
    {
        // The list ends at the first missing number: names 1, 2 and 4 load two entries. A missing
        // hash or place gives position -1 and so the getter's default.
        const s32 name = keys.find("UploadedFileDataName", n);
        if (name < 0)
            break;
        UploadedFiles.push_back({attributes->getStringW(name),
                                 attributes->getStringW(keys.find("UploadedFileDataHash", n)),
                                 attributes->getStringW(keys.find("UploadedFileDataPlace", n))});
    }

    // Reset first, so that a file without the key ends with -1, no login page, and not with the
    // value from before loading.
    PasswordProtection.pageId = -1;
    PasswordProtection.users.clear();
    if (attributes->existsAttribute("PwdProtDataPageId"))
        PasswordProtection.pageId = attributes->getInt("PwdProtDataPageId");
    for (s32 n = 1;; ++n)
    {
        const s32 name = keys.find("PwdProtDataName", n);
        if (name < 0)
            break;
        SUserAndPasswordData user;
        user.userName = attributes->getStringW(name);
        // Only a hash is a password; anything else leaves the user without
        // one, and the login code leaves such a user out.
        const stringw stored = attributes->getStringW(keys.find("PwdProtDataPwd", n));
        if (isPasswordHash(stored))
            user.password = stored;
        PasswordProtection.users.push_back(user);
    }
}

// Follows pages whose ids changed: if 7 maps to an element whose id is now 42, a stored 7 becomes
// 42. Ids that are not in the map stay as they are.
void WebDocument::remapIds(const WebElementIdMap& idMap)
{
    if (const auto* node = idMap.find(ActivePageId))
        ActivePageId = node->getValue()->getId();
    if (const auto* node = idMap.find(PasswordProtection.pageId))
        PasswordProtection.pageId = node->getValue()->getId();
}

// Looks the login page up once and keeps the result, null included when there is none. The pointer
// is not owned, so the page must not be deleted while this object lives.
WebDocument::ScopedLoginPageKnown::ScopedLoginPageKnown(WebDocument& site) : Site(site)
{
    Site.KnownLoginPageId = Site.PasswordProtection.pageId;
    Site.KnownLoginPage = Site.KnownLoginPageId == -1 ? nullptr : Diagram::findPageWithId(Site, Site.KnownLoginPageId);
    Site.LoginPageKnown = true;
}

// Ends the shortcut for the whole document, so scopes must not be nested: an inner one would
// switch it off for the outer.
WebDocument::ScopedLoginPageKnown::~ScopedLoginPageKnown()
{
    Site.LoginPageKnown = false;
    Site.KnownLoginPage = nullptr;
}

// True means the question is answered, even if found is then null: there is no such page. False
// leaves found untouched and the caller has to search. The id is compared with the one noted when
// the scope began, so a login page chosen since then is not answered from the old result.
bool WebDocument::findKnownLoginPage(kem::s32 pageId, Diagram*& found) const
{
    if (!LoginPageKnown || pageId != KnownLoginPageId)
        return false;
    found = KnownLoginPage;
    return true;
}
