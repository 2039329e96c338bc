#pragma once

// A project of the real elements in a temporary folder, published by the
// publishing run into "site/" with PHP pages, as the Publish command does.

#include "core/attributes/IAttributes.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "support/FileTestSupport.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace phpsite
{
// A project in a temporary folder, published into "site/".
struct SProject
{
    SProject()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        std::filesystem::create_directories(folder.path("sessions"));
    }
    ~SProject() { UndoManager::destroyInstance(); }

    Diagram* addPage(const char16_t* name, bool responsive = false)
    {
        auto* page = static_cast<Diagram*>(root->addPage(nullptr, nullptr, responsive));
        page->setName(name);
        page->setTitle(name);
        return page;
    }
    // What the property window does with one row of the protection element.
    void typeInWindow(WebDocumentNode& protection, const std::function<void(kem::io::IAttributes&)>& edit)
    {
        auto shown = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
        protection.serializeAttributes(shown.get(), &grid);
        edit(*shown);
        protection.deserializeAttributes(shown.get(), &grid);
    }
    // Publishes the whole site; the names of logins left out, as the report
    // tells the user.
    std::vector<std::string> publish(Diagram* current)
    {
        std::filesystem::remove_all(folder.path("site"));
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
            new WebSitePublishingRun(root.get(), folder.wide("site").c_str(), current, false, false, nullptr));
        run->setPhpPagesEnabled(true);
        run->publish();
        const SPublishReport& report = run->getReport();
        EXPECT_TRUE(report.succeeded()) << report.failed() << " failed, first "
                                        << (report.failures.empty() ? "-" : utf8(report.failures[0].fullPath));
        std::vector<std::string> leftOut;
        for (const kem::core::stringw& name : run->getReport().loginsWithoutPassword)
            leftOut.push_back(utf8(name));
        return leftOut;
    }
    std::string site(const std::string& name = "") const { return folder.path("site/" + name); }

    filetest::TempFolder folder;
    kem::test::RecordingRenderer renderer;
    ScopedRegistration<kem::render::WebRenderer> registeredRenderer{kem::render::globalRendererSlot, &renderer};
    kem::RefPtr<WebDocument> root = kem::RefPtr<WebDocument>::adopt(new WebDocument);
};

} // namespace phpsite
