// Preview, Publish to local disk and Publish to the Internet: one run of the
// website generator each, with its progress window, and what the user is
// told afterwards.

#include "app/documents/PublishOutcome.h"
#include "app/documents/PublishProgress.h"
#include "app/mainwindow/MainFrame.h"
#include "app/platform/ProgramFolders.h"
#include "core/files/FileHelpers.h"
#include "core/text/UiTexts.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/UserSelectDirectoryDialog.h"
#include "model/output/SPublishReport.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "publish/UploadEngine.h"
#include "publish/WebSitePublishingRun.h"
#include "render/wx/WxText.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

using kem::render::fromWx;
using kem::render::toWx;

namespace
{
kem::app::EPublishRoad roadOf(int id)
{
    switch (id)
    {
    case 6097:
        return kem::app::EPublishRoad::LocalFolder;
    case 6098:
        return kem::app::EPublishRoad::Internet;
    default:
        return kem::app::EPublishRoad::Preview;
    }
}

// A question of the run over what it found, one entry a line below it: Yes
// or No.
bool askYesAboutList(wxWindow* parent, const char16_t* question, const kem::core::array<kem::core::stringw>& entries,
                     const char16_t* caption)
{
    kem::core::stringw message(question);
    message.append(u"\n");
    for (kem::u32 i = 0; i < entries.size(); ++i)
    {
        message.append(u"\n");
        message.append(entries[i]);
    }
    CustomButtonMsgBoxDialog dialog(parent, message.c_str(), caption,
                                    CustomButtonMsgBoxDialog::ButtonYes | CustomButtonMsgBoxDialog::ButtonNo, nullptr,
                                    nullptr);
    return dialog.ShowModal() == wxID_YES;
}
} // namespace

bool MainFrame::chooseLocalPublishFolder(kem::core::stringw& folder)
{
    folder = document->getLocalPublishTarget();
    if (folder.empty())
    {
        folder = fromWx(wxStandardPaths::Get().GetDocumentsDir() + "/QuillfoldPublished");
        kem::core::createDirectory(folder);
    }
    for (;;)
    {
        UserSelectDirectoryDialog ask(this, toWx(kem::texts::sPublishLocalCaption),
                                      toWx(kem::texts::sPublishLocalDirectryQuesion), toWx(folder));
        if (ask.ShowModal() != wxID_OK)
            return false;
        folder = fromWx(ask.Path);
        if (wxDirExists(ask.Path))
            break;
        showMessage(kem::core::stringw(kem::texts::sPublishLocalDirDoesNotExist), kem::texts::sAppTitleShort);
    }
    if (folder != document->getLocalPublishTarget())
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        document->setLocalPublishTarget(folder, undo);
    }
    return true;
}

kem::core::array<kem::core::stringw> MainFrame::trustedPublishFolders() const
{
    // Files the project links from these folders are published without
    // asking: the project's own folder and the program's data.
    kem::core::array<kem::core::stringw> folders;
    if (!document->getFileName().empty())
        folders.push_back(fromWx(wxFileName(toWx(document->getFileName())).GetPath()));
    folders.push_back(kem::app::templatesFolder());
    return folders;
}

bool MainFrame::confirmOutsideFiles(const kem::core::array<kem::core::stringw>& sourcePaths)
{
    return askYesAboutList(this, kem::texts::sPublishOutsideFilesQuestion, sourcePaths,
                           kem::texts::sPublishOutsideFilesCaption);
}

bool MainFrame::publishWithKnownPasswords(const kem::core::array<kem::core::stringw>& userNames)
{
    return askYesAboutList(this, kem::texts::sPublishKnownPasswordsQuestion, userNames,
                           kem::texts::sPublishKnownPasswordsCaption);
}

void MainFrame::onPublish(wxCommandEvent& event)
{
    if (!document)
        return;
    const kem::app::EPublishRoad road = roadOf(event.GetId());
    kem::publish::UploadEngine upload(nullptr, document.get());

    kem::core::stringw folder;
    if (road == kem::app::EPublishRoad::LocalFolder && !chooseLocalPublishFolder(folder))
        return;
    if (road == kem::app::EPublishRoad::Internet && !upload.askUploadOptions())
        return;

    clearAnswers();
    kem::core::stringw pagePath;
    auto publisher = kem::RefPtr<WebSitePublishingRun>::adopt(nullptr);
    {
        PublishProgress progress(this, road == kem::app::EPublishRoad::LocalFolder ? this : nullptr);
        publisher = kem::RefPtr<WebSitePublishingRun>::adopt(new WebSitePublishingRun(
            document.get(), road == kem::app::EPublishRoad::LocalFolder ? folder.c_str() : nullptr,
            dynamic_cast<Diagram*>(getCurrentPage()), road == kem::app::EPublishRoad::Preview, false, &progress));
        publisher->setImageSubDirectory(document->getImageSubDirectory());
        publisher->setUseExternalCss(document->getUseExternalCSS());
        publisher->setEncodeUnicodeCharacters(document->getHTMLEncodeUnicodeCharacters());
        publisher->setHTMLVersion(document->getHTMLVersion());
        publisher->setPhpPagesEnabled(true);
        publisher->setTrustedSourceFolders(trustedPublishFolders());
        publisher->setOutsideFilesCallback(this);
        publisher->setKnownPasswordsQuestion(this);
        {
            // The progress and the questions let the toolkit paint while
            // pages are written on other threads, and a paint may lay the
            // shown page out again: the window stays as it is until the
            // pages are written.
            const wxWindowUpdateLocker unchanged(this);
            pagePath = publisher->publish();
        }
        // Publishing laid out every page.
        updateViews(false, false, true, false);
    }

    const SPublishReport& report = publisher->getReport();
    if (road == kem::app::EPublishRoad::Preview && !pagePath.empty())
        wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(toWx(pagePath))));
    if (road == kem::app::EPublishRoad::Internet)
    {
        if (!report.cancelled)
        {
            upload.setPublisher(publisher.get());
            upload.run();
        }
        // The options confirmed in the upload dialog, and the digests of the
        // files sent, are in the project now: it must count as modified also
        // when the run was cancelled before anything went up.
        if (upload.hasChangedProject())
        {
            UndoManager* undo = UndoManager::get(true);
            UndoManager::ScopedUndoStep step(undo);
            undo->addStructureChange(UndoManager::EUK_CHANGE_MARKER, nullptr, nullptr, 0);
        }
    }
    const kem::core::stringw outcome = kem::app::describePublishOutcome(report, road, folder, pagePath);
    if (!outcome.empty())
        showMessage(outcome, kem::texts::sAppTitleShort);
}
