#include "core/files/CMemoryWriteFile.h"
#include "core/files/IReadFile.h"
#include "core/files/kemFileSystem.h"
#include "elements/support/ElementClasses.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "render/WebRenderer.h"
#include "support/DiskImageRenderer.h"
#include "support/model/StoredAttributesElement.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Every code of the factory's table builds an element: the model's and the
// page elements' own classes where they exist, a keeper of attributes
// elsewhere, as the program registers them at start-up. The stand-in fills
// only the codes left without a class.
void registerEveryElementType()
{
    registerModelElementTypes();
    registerPageElementTypes();
    for (kem::u32 i = 0; i < getKnownElementTypeCount(); ++i)
    {
        const ElementTypeCode code = getKnownElementTypeCode(i);
        if (!getElementTypeConstructor(code))
            registerElementType(code, &StoredAttributesElement::construct);
    }
}

std::vector<std::uint8_t> loadAndSave(const std::uint8_t* data, std::size_t size)
{
    auto file = kem::RefPtr<kem::io::IReadFile>::adopt(
        kem::io::createMemoryReadFile(data, static_cast<kem::s32>(size), "fuzz.qfdd", false));
    auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    if (document->load(file.get()) != ProjectFile::ELR_LOADED)
        return {};
    auto out = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
    if (!document->save(out.get(), 0))
        __builtin_trap();
    return std::vector<std::uint8_t>(out->getData(), out->getData() + out->getSize());
}
} // namespace

// Loads arbitrary bytes as a project (from memory, as the clipboard does) and
// saves what was read: the reader must never crash, hang or read outside the
// data, and a file written by the program must come back exactly: saving
// what was loaded from it gives the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Embedded files are extracted (pass 1 of a load needs a renderer) and
    // secrets looked up in a private folder, never in the real user's.
    static kem::test::DiskImageRenderer renderer;
    // The private folder goes with the process, however many inputs ran.
    struct SPrivateFolder
    {
        std::string path;
        ~SPrivateFolder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const SPrivateFolder privateFolder = []
    {
        char folder[] = "/tmp/qf-fuzz-data-XXXXXX";
        if (!::mkdtemp(folder))
            __builtin_trap();
        ::setenv("XDG_DATA_HOME", folder, 1);
        // Registered for the process, as the application registers its own.
        kem::render::globalRendererSlot.set(&renderer);
        registerEveryElementType();
        return SPrivateFolder{folder};
    }();
    static const std::string extracted = privateFolder.path + "/Loomtrace/templatedata";
    if (size > static_cast<std::size_t>(0x7FFFFFFF))
        return 0;
    // Each input starts without the files and pictures of the ones before.
    struct SCleanUp
    {
        ~SCleanUp()
        {
            renderer.releaseAllImages();
            std::error_code ignored;
            std::filesystem::remove_all(extracted, ignored);
        }
    } cleanUp;
    const std::vector<std::uint8_t> first = loadAndSave(data, size);
    if (first.empty())
        return 0;
    const std::vector<std::uint8_t> second = loadAndSave(first.data(), first.size());
    if (second != first)
    {
        if (const char* dump = std::getenv("QF_FUZZ_DUMP"))
        {
            FILE* f = std::fopen((std::string(dump) + ".1").c_str(), "wb");
            std::fwrite(first.data(), 1, first.size(), f);
            std::fclose(f);
            f = std::fopen((std::string(dump) + ".2").c_str(), "wb");
            std::fwrite(second.data(), 1, second.size(), f);
            std::fclose(f);
        }
        __builtin_trap();
    }
    return 0;
}
