// WebDocument: loading and saving the project file.
#include "model/site/WebDocument.h"

#include "core/files/CWriteFile.h"
#include "core/files/FileHelpers.h"
#include "core/files/IReadFile.h"
#include "core/text/kemFileNameText.h"
#include "core/files/kemFileSystem.h"
#include "core/platform/kemFileStamp.h"
#include "core/platform/kemInPlaceRewrite.h"
#include "core/platform/kemReplacementFile.h"
#include "model/projectfile/ElementIdSet.h"
#include "model/projectfile/ILoadProgress.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/projectfile/SaveStopSeam.h"
#include "model/projectfile/WebDeserializer.h"
#include "model/projectfile/WebSerializer.h"
#include "model/site/PublishedNames.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

using kem::s32;
using kem::u8;
using kem::core::stringw;

namespace
{
constexpr s32 nameSearchTries = 20000;

// The folder embedded files of the project file are extracted into:
// templatedata/<file's base name>/ in the per-user data folder (made by the
// reader once it extracts a file). Empty when there is no data folder.
stringw extractionFolderFor(const kem::io::IReadFile& file)
{
    char16_t dataFolder[kem::core::appDataFolderBufferSize] = {};
    if (!kem::core::getAppDataFolder(dataFolder, false))
        return stringw();
    const stringw templates = stringw(dataFolder) + u"templatedata/";
    stringw project = kem::core::getFileBasename(stringw(file.getFileNameW()), false);
    kem::core::makeFileNameFromText(project);
    return templates + project + u"/";
}

void collectPreOrder(WebHierarchicalElement* element, std::vector<WebHierarchicalElement*>& out)
{
    out.push_back(element);
    for (WebHierarchicalElement* child : element->getChildren())
        collectPreOrder(child, out);
}

// False at the first Id met twice.
bool allIdsDistinct(const WebHierarchicalElement& element, ElementIdSet& ids)
{
    if (!ids.insert(element.getId()))
        return false;
    for (const WebHierarchicalElement* child : element.getChildren())
        if (!allIdsDistinct(*child, ids))
            return false;
    return true;
}
} // namespace

ProjectFile::ELoadResult WebDocument::load(kem::io::IReadFile* file, ILoadProgress* progress)
{
    if (!file)
        return ProjectFile::ELR_NO_FILE;
    auto reader = kem::RefPtr<WebDeserializer>::adopt(new WebDeserializer(file));
    u8 version[4] = {};
    if (!reader->readHeader(version))
        return ProjectFile::ELR_NOT_A_PROJECT;
    for (int i = 0; i < 4; ++i)
    {
        if (version[i] == ProjectFile::Version[i])
            continue;
        if (version[i] > ProjectFile::Version[i])
            return ProjectFile::ELR_NEWER_VERSION;
        break;
    }

    kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
    const stringw folder = renderer ? extractionFolderFor(*file) : stringw();
    const std::size_t childrenBefore = getChildren().size();
    bool cancelled = false;
    // The embedded pictures are copied out while the elements are read. When
    // one of them was not (a full disk, a file cut meanwhile), the elements
    // may hold its image: the project is read again with each picture copied
    // before the elements, so they find what is really there.
    for (const bool besideElements : {true, false})
    {
        if (!besideElements)
        {
            reader = kem::RefPtr<WebDeserializer>::adopt(new WebDeserializer(file));
            reader->readHeader(version);
        }
        reader->setProgress(progress);
        if (!folder.empty())
            reader->readEmbeddedFiles(folder, besideElements);
        // Elements take Ids unchecked while the tree grows; the duplicates
        // (from the file or by chance) are renewed once it is complete.
        WebHierarchicalElement::ScopedDeferredIdCheck deferIdChecks;
        reader->rewind();
        reader->readHeader(version);
        if (!reader->wasCancelled())
            reader->readElements(this);
        const bool filesWhole = reader->finishEmbeddedFiles();
        cancelled = reader->wasCancelled() || (progress && !progress->goOn(file->getSize(), file->getSize()));
        if (cancelled || !filesWhole)
            removeChildrenFrom(childrenBefore);
        if (cancelled || filesWhole)
            break;
    }
    if (cancelled)
    {
        // Names registered by the files extracted before the stop.
        if (renderer)
            renderer->clearAlternativeImages();
        return ProjectFile::ELR_CANCELLED;
    }
    LastLoadDamaged = reader->isDamaged();
    const std::size_t elementsRead = reader->elementsMade();
    reader.reset();

    renewDuplicateIds(elementsRead + 1);
    settleNames();
    setFileName(file->getFileNameW());
    if (renderer)
        renderer->clearAlternativeImages();
    return ProjectFile::ELR_LOADED;
}

ProjectFile::ELoadResult WebDocument::loadFromFile(const stringw& path, ILoadProgress* progress)
{
    if (path.empty())
        return ProjectFile::ELR_NO_FILE;
    // Taken before the bytes are read: a change while they are is one the
    // project does not hold.
    const kem::platform::SFileStamp stamp = kem::platform::fileStampOf(path);
    auto file = kem::RefPtr<kem::io::IReadFile>::adopt(kem::io::createReadFile(path));
    if (!file)
        return ProjectFile::ELR_NO_FILE;
    const ProjectFile::ELoadResult result = load(file.get(), progress);
    if (result == ProjectFile::ELR_LOADED)
    {
        StampedPath = path;
        FileStamp = stamp;
        // Saves killed since the project was last saved left their scratch
        // files, each as large as the project.
        kem::platform::removeAbandonedScratchFiles(path);
    }
    return result;
}

void WebDocument::removeChildrenFrom(std::size_t first)
{
    if (first == 0)
    {
        removeAllChildren();
        return;
    }
    while (getChildren().size() > first)
        removeChild(*getChildren().getLast(), nullptr);
}

void WebDocument::renewDuplicateIds(std::size_t expectedElements)
{
    {
        ElementIdSet ids(expectedElements);
        if (allIdsDistinct(*this, ids))
            return;
    }
    std::vector<WebHierarchicalElement*> elements;
    collectPreOrder(this, elements);

    // The Ids with their pre-order positions, sorted, show each Id's first
    // element: sorted arrays rather than a node per element, as a project
    // holds tens of thousands of them.
    std::vector<std::pair<s32, std::size_t>> byId;
    byId.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        byId.emplace_back(elements[i]->getId(), i);
    std::sort(byId.begin(), byId.end());
    // Every Id in use once, ascending.
    std::vector<s32> ids;
    ids.reserve(byId.size());
    // For an element that is not the first of its Id: the first one.
    std::vector<WebHierarchicalElement*> keeperOf(elements.size(), nullptr);
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < byId.size(); ++i)
    {
        if (i > 0 && byId[i].first == byId[runStart].first)
        {
            keeperOf[byId[i].second] = elements[byId[runStart].second];
            continue;
        }
        runStart = i;
        ids.push_back(byId[i].first);
    }
    if (ids.size() == elements.size())
        return;

    // The first element of an Id keeps it; every later one gets a new Id.
    // References inside the page of a renewed element follow it, unless the
    // element that kept the Id is in that page too (then they stay with it).
    std::unordered_set<s32> renewedIds;
    const auto inUse = [&ids, &renewedIds](s32 candidate)
    { return std::binary_search(ids.begin(), ids.end(), candidate) || renewedIds.count(candidate) != 0; };
    std::map<WebHierarchicalElement*, WebElementIdMap> renewedPerScope;
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        WebHierarchicalElement* keeper = keeperOf[i];
        if (!keeper)
            continue;
        WebHierarchicalElement* element = elements[i];
        const s32 id = element->getId();
        const s32 renewed = WebHierarchicalElement::pickRandomId(id, inUse);
        if (renewed == id)
            continue;
        element->setId(renewed);
        renewedIds.insert(renewed);
        WebHierarchicalElement* page = element->getPage(true);
        WebHierarchicalElement* scope = page ? page : this;
        if (!scope->isAncestorOf(keeper, true))
            renewedPerScope[scope].insert(id, element);
    }
    for (auto& [scope, idMap] : renewedPerScope)
        scope->remapIdsRecursive(idMap);
}

void WebDocument::settleNames()
{
    settleNamesUnder(*this);
}

void WebDocument::settleNamesUnder(WebHierarchicalElement& parent)
{
    // Of two folders or pages that would publish (or preview) to one
    // directory or file, the first keeps its name and the later one gets the
    // smallest number that is free among all of them. Sets keep this linear:
    // a file may hold many pages of one name. Templates and mind maps write
    // no file and are told apart among themselves only.
    const auto key = [](const SPublishedNames& names, const stringw& name)
    {
        std::u16string k(1, names.writesFile ? u'f' : u't');
        return k.append(name.c_str(), name.size());
    };
    std::unordered_set<std::u16string> taken;
    for (const WebHierarchicalElement* child : parent.getChildren())
        if (claimsPublishedName(*child))
        {
            const SPublishedNames names = publishedNamesOf(*child, child->getName());
            taken.insert(key(names, names.published));
            taken.insert(key(names, names.preview));
        }
    std::unordered_set<std::u16string> seen;
    std::unordered_map<std::u16string, s32> nextNumber;
    for (WebHierarchicalElement* child : parent.getChildren())
    {
        if (!claimsPublishedName(*child))
            continue;
        const SPublishedNames names = publishedNamesOf(*child, child->getName());
        const stringw& published = names.published;
        if (!seen.count(key(names, published)) && !seen.count(key(names, names.preview)))
        {
            seen.insert(key(names, published));
            seen.insert(key(names, names.preview));
            continue;
        }
        // A folder numbers its whole name, a page the part before its
        // extension ("index1.html").
        const stringw& name = child->getName();
        const s32 dot = child->isOfType(ElementType::Folder) ? -1 : name.findLast(u'.');
        const stringw base = dot < 0 ? name : name.subString(0, dot);
        const stringw extension = dot < 0 ? stringw() : name.subString(dot, static_cast<s32>(name.size()) - dot);
        s32& n = nextNumber.try_emplace(key(names, published), 1).first->second;
        for (; n <= nameSearchTries; ++n)
        {
            stringw candidate = base;
            candidate.appendNumber(n);
            candidate += extension;
            const SPublishedNames renamed = publishedNamesOf(*child, candidate);
            if (taken.count(key(renamed, renamed.published)) || taken.count(key(renamed, renamed.preview)))
                continue;
            taken.insert(key(renamed, renamed.published));
            taken.insert(key(renamed, renamed.preview));
            seen.insert(key(renamed, renamed.published));
            seen.insert(key(renamed, renamed.preview));
            child->setName(candidate);
            break;
        }
    }
    for (WebHierarchicalElement* child : parent.getChildren())
        if (child->isOfType(ElementType::Folder))
            settleNamesUnder(*child);
}

bool WebDocument::save(kem::io::IWriteFile* file, s32 flags)
{
    if (!file)
        return !FileName.empty() && writeProjectFile(FileName, flags);
    if (!writeProject(file, flags))
        return false;
    if (flags & ProjectFile::ESF_TAKE_FILE_NAME)
        setFileName(file->getFileNameW());
    return true;
}

bool WebDocument::saveAs(const stringw& path, s32 flags)
{
    return !path.empty() && writeProjectFile(path, flags);
}

bool WebDocument::writeProjectFile(const stringw& path, s32 flags)
{
    // The new bytes replace the file only once all of them are on disk: a
    // failed or interrupted save leaves the old project as it was, and its
    // scratch file until the next save or opening of the project.
    kem::platform::removeAbandonedScratchFiles(path);
    bool written = false;
    {
        kem::platform::ReplacementFile replacement(path);
        if (replacement.isOpen())
        {
            written = writeProjectInto(replacement.stream(), path, flags);
            if (written)
                ProjectFile::stopBeforeReplacingWhenAsked(replacement.stream());
            written = written && replacement.commit(true);
        }
        else if (replacement.ownerCouldNotBeKept())
        {
            // A member of the file's group may write a file that a new one
            // could not replace without taking it over: it is written in
            // place, its old bytes kept beside it until the new ones are on
            // disk, and put back when they do not all get there.
            kem::platform::InPlaceRewrite rewrite(path);
            written = rewrite.isOpen() && writeProjectInto(rewrite.stream(), path, flags) && rewrite.commit();
        }
    }
    if (!written)
        return false;
    if (flags & ProjectFile::ESF_TAKE_FILE_NAME)
        FileName = path;
    if (path == FileName)
    {
        StampedPath = path;
        FileStamp = kem::platform::fileStampOf(path);
    }
    return true;
}

bool WebDocument::fileChangedOnDisk() const
{
    if (FileName.empty() || StampedPath != FileName)
        return false;
    const kem::platform::SFileStamp now = kem::platform::fileStampOf(FileName);
    return now.exists && now != FileStamp;
}

bool WebDocument::writeProjectInto(std::FILE* stream, const stringw& path, s32 flags)
{
    auto file = kem::RefPtr<kem::io::IWriteFile>::adopt(new kem::io::CWriteFile(stream, path));
    return writeProject(ProjectFile::stopWhileWritingWhenAsked(file.get()).get(), flags);
}

bool WebDocument::writeProject(kem::io::IWriteFile* file, s32 flags)
{
    UploadPasswordLost = false;
    WebElementList elements;
    elements.push_back(this);
    // The save fails rather than drop a password the user asked to keep
    // without a word; the old file stays, and the user may save again
    // without keeping it.
    return saveElements(file, flags, elements, false) && file->flush() && !UploadPasswordLost;
}

bool WebDocument::saveElement(kem::io::IWriteFile* file, s32 flags, WebHierarchicalElement* element, bool skipSelf)
{
    WebElementList elements;
    elements.push_back(element);
    return saveElements(file, flags, elements, skipSelf);
}

bool WebDocument::saveElements(kem::io::IWriteFile* file, s32 flags, const WebElementList& elements, bool skipSelf)
{
    if (!file)
        return false;
    auto serializer = kem::RefPtr<WebSerializer>::adopt(new WebSerializer(file));
    serializer->writeHeader();
    for (WebHierarchicalElement* element : elements)
        serializer->writeElement(element, skipSelf);
    serializer->writeEmbeddedFiles((flags & ProjectFile::ESF_EMBED_FILES) != 0);
    serializer->writeEndChunk();
    return serializer->finish();
}
