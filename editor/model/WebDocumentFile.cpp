// WebDocument: loading and saving the project file.
#include "model/WebDocument.h"

#include "core/CWriteFile.h"
#include "core/FileHelpers.h"
#include "core/IReadFile.h"
#include "core/kemClock.h"
#include "core/kemFileNameText.h"
#include "core/kemFileSystem.h"
#include "core/platform/kemReplacementFile.h"
#include "model/ProjectFileFormat.h"
#include "model/WebDeserializer.h"
#include "model/WebSerializer.h"
#include "render/WebRenderer.h"

#include <map>
#include <unordered_set>

using kem::s32;
using kem::u8;
using kem::core::stringw;

namespace
{
constexpr s32 smallestFreeId = 101;
constexpr s32 idSearchTries = 10000;
constexpr s32 idReseedInterval = 1000;

// The folder embedded files of the project file are extracted into:
// templatedata/<file's base name>/ in the per-user data folder. Empty when
// there is no such folder.
stringw extractionFolderFor(const kem::io::IReadFile& file)
{
    char16_t dataFolder[kem::core::appDataFolderBufferSize] = {};
    if (!kem::core::getAppDataFolder(dataFolder, false))
        return stringw();
    const stringw templates = stringw(dataFolder) + u"templatedata/";
    if (!kem::core::createDirectory(templates))
        return stringw();
    stringw project = kem::core::getFileBasename(stringw(file.getFileNameW()), false);
    kem::core::makeFileNameFromText(project);
    return templates + project + u"/";
}

// A random Id above 100 that is not in use; the old one when none is found.
s32 freshId(s32 old, const std::unordered_set<s32>& inUse)
{
    for (s32 tries = 1; tries <= idSearchTries; ++tries)
    {
        const s32 candidate = kem::core::randomNext();
        if (candidate >= smallestFreeId && !inUse.count(candidate))
            return candidate;
        if (tries % idReseedInterval == 0)
            kem::core::randomReset();
    }
    return old;
}

void collectPreOrder(WebHierarchicalElement* element, WebElementList& out)
{
    out.push_back(element);
    for (WebHierarchicalElement* child : element->getChildren())
        collectPreOrder(child, out);
}
} // namespace

s32 WebDocument::load(kem::io::IReadFile* file)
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
    if (renderer)
    {
        const stringw folder = extractionFolderFor(*file);
        if (!folder.empty())
            reader->readEmbeddedFiles(folder);
    }
    reader->rewind();
    reader->readHeader(version);
    reader->readElements(this);
    LastLoadDamaged = reader->isDamaged();
    reader.reset();

    renewDuplicateIds();
    settleNames();
    setFileName(file->getFileNameW());
    if (renderer)
        renderer->clearAlternativeImages();
    return ProjectFile::ELR_LOADED;
}

s32 WebDocument::loadFromFile(const stringw& path)
{
    if (path.empty())
        return ProjectFile::ELR_NO_FILE;
    auto file = kem::RefPtr<kem::io::IReadFile>::adopt(kem::io::createReadFile(path));
    if (!file)
        return ProjectFile::ELR_NO_FILE;
    return load(file.get());
}

void WebDocument::renewDuplicateIds()
{
    WebElementList elements;
    collectPreOrder(this, elements);
    std::unordered_set<s32> inUse;
    for (WebHierarchicalElement* element : elements)
        inUse.insert(element->getId());

    // The first element of an Id keeps it; every later one gets a new Id.
    // References inside the page of a renewed element follow it, unless the
    // element that kept the Id is in that page too (then they stay with it).
    std::map<s32, WebHierarchicalElement*> keeper;
    std::map<WebHierarchicalElement*, WebElementIdMap> renewedPerScope;
    for (WebHierarchicalElement* element : elements)
    {
        const s32 id = element->getId();
        const auto [it, first] = keeper.emplace(id, element);
        if (first)
            continue;
        const s32 renewed = freshId(id, inUse);
        if (renewed == id)
            continue;
        element->setId(renewed);
        inUse.insert(renewed);
        WebHierarchicalElement* page = element->getPage(true);
        WebHierarchicalElement* scope = page ? page : this;
        if (!scope->isAncestorOf(it->second, true))
            renewedPerScope[scope].insert(id, element);
    }
    for (auto& [scope, idMap] : renewedPerScope)
        scope->remapIdsRecursive(idMap);
}

void WebDocument::settleNames()
{
    // Pre-order: of two names that would publish to one file or folder, the
    // first one keeps its name.
    WebElementList elements;
    collectPreOrder(this, elements);
    for (WebHierarchicalElement* element : elements)
        if (element != this && (element->isOfType(ElementType::Folder) || element->isOfType(ElementType::Page)))
            element->makeNameUnique();
}

bool WebDocument::save(kem::io::IWriteFile* file, s32 flags)
{
    if (!file)
        return !FileName.empty() && writeProjectFile(FileName, flags);
    WebElementList elements;
    elements.push_back(this);
    if (!saveElements(file, flags, elements, false) || !file->flush())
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
    // failed or interrupted save leaves the old project as it was.
    kem::platform::ReplacementFile replacement(path);
    if (!replacement.isOpen())
        return false;
    bool written = false;
    {
        auto file = kem::RefPtr<kem::io::IWriteFile>::adopt(new kem::io::CWriteFile(replacement.takeStream(), path));
        WebElementList elements;
        elements.push_back(this);
        written = saveElements(file.get(), flags, elements, false) && file->flush();
    }
    if (!written || !replacement.commit(true))
        return false;
    if (flags & ProjectFile::ESF_TAKE_FILE_NAME)
        FileName = path;
    return true;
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
    return !serializer->hasFailed();
}
