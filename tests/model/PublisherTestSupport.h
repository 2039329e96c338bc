#pragma once

#include "core/files/CMemoryWriteFile.h"
#include "core/IReferenceCounted.h"
#include "model/output/WebSitePublisher.h"

#include <string>

// A publisher that writes no files, with a page and a CSS memory file set as
// its output files: what a writer produced is read back as bytes.
struct MemoryPublisher
{
    explicit MemoryPublisher(bool externalCss = false, bool previewMode = false)
        : publisher(kem::RefPtr<WebSitePublisher>::adopt(
              new WebSitePublisher(nullptr, nullptr, nullptr, previewMode, true, nullptr)))
    {
        publisher->setUseExternalCss(externalCss);
        publisher->setPageOutputFile(page.get());
        publisher->setCssOutputFile(css.get());
    }

    static std::string bytesOf(const CMemoryWriteFile& file)
    {
        return std::string(reinterpret_cast<const char*>(file.getData()), static_cast<size_t>(file.getSize()));
    }
    std::string pageText() const { return bytesOf(*page); }
    std::string cssText() const { return bytesOf(*css); }

    kem::RefPtr<WebSitePublisher> publisher;
    kem::RefPtr<CMemoryWriteFile> page = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    kem::RefPtr<CMemoryWriteFile> css = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
};
