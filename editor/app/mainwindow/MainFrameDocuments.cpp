// MainFrame: the open project, made new, loaded from a file, saved and put
// away, the title that shows it and the recent files.
#include "app/mainwindow/MainFrame.h"

#include "app/commands/CommandIds.h"
#include "app/documents/DocumentFileChooser.h"
#include "app/documents/DocumentTexts.h"
#include "app/documents/OpenProgress.h"
#include "app/documents/TemplatePictureFile.h"
#include "app/mainwindow/KemEditApp.h"
#include "app/platform/FrameOnScreen.h"
#include "app/documents/PathInFolder.h"
#include "app/platform/ProgramFolders.h"
#include "app/platform/WhenMappedOnScreen.h"
#include "app/settings/SettingsStore.h"
#include "core/text/UiTexts.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/DialogIds.h"
#include "dialogs/ProceedOrCancelDialog.h"
#include "dialogs/WebsiteFromTemplateDialog.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "render/WebRenderer.h"
#include "render/wx/WxText.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/MainView.h"
#include "ui/view/WebDocumentView.h"

#include <wx/aui/auibar.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/stdpaths.h>

using kem::core::stringw;

namespace
{
// The page the project was saved with in front, else its first page.
Diagram* firstPageToShow(WebDocument& project)
{
    WebHierarchicalElement* page = nullptr;
    if (project.getActivePageId() != -1)
        page = project.findById(project.getActivePageId(), true);
    if (!page || !page->isOfType(ElementType::Page))
        page = project.findFirstOfType(ElementType::Page, false);
    return static_cast<Diagram*>(page);
}

stringw folderOf(const stringw& path)
{
    return kem::render::fromWx(wxFileName(kem::render::toWx(path)).GetPath());
}
} // namespace

void MainFrame::handleCommandLine(const kem::core::array<stringw>& arguments)
{
    if (arguments.size() > 1 && !arguments[1].empty())
        openDocument(arguments[1], true);
    else
        newSiteFromTemplate(false);
}

void MainFrame::newSiteFromTemplate(bool askFirst)
{
    if (askFirst && document && !askOkCancel(kem::texts::sAreYouSureNewFileChangesLost))
        return;
    stringw chosen;
    {
        WebsiteFromTemplateDialog dialog(this, kem::texts::sNewWebsiteDialogCaption,
                                         kem::texts::sNewWebsiteDialogTextForNewDocument, allTemplatesFolders());
        templateDialog = &dialog;
        // The toolkit centres the dialog on this window before either
        // frame's size is known; once the dialog is framed, its frame is
        // centred on this window's.
        kem::app::whenMappedOnScreen(dialog,
                                     [this, &dialog]
                                     {
                                         if (const std::optional<wxRect> main = kem::app::frameOnScreen(*this))
                                             kem::app::centreFrameOn(dialog, *main);
                                     });
        const int answer = dialog.ShowModal();
        templateDialog = nullptr;
        if (answer != wxID_OK)
        {
            // The project open before stays, tabs and all.
            updateViews(false, true, true, false);
            return;
        }
        chosen = dialog.getSelectedTemplatePath();
    }
    closeDocument(true);
    // "Empty Page", or a template that did not load (the user was told),
    // starts an empty site. The site made from a template is a new one,
    // wherever the template lies.
    if (chosen.empty() || !openDocument(chosen, true) || !document)
        newDocument();
    else
        document->startFromTemplate();
    updateTitle(false);
}

bool MainFrame::openDocument(const stringw& path, bool fromTemplate)
{
    if (templateDialog)
        templateDialog->Close(false);
    if (renderer)
        renderer->releaseAllImages();
    auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    ProjectFile::ELoadResult result = ProjectFile::ELR_NO_FILE;
    {
        // Gone before the project is shown or a message comes.
        OpenProgress progress(this);
        result = loaded->loadFromFile(path, &progress);
    }
    if (result != ProjectFile::ELR_LOADED)
    {
        // A cancelled load was the user's choice: nothing to tell.
        if (result != ProjectFile::ELR_CANCELLED)
            showMessage(kem::app::loadFailureMessage(path, result), kem::texts::sMeshFileLoadFailedCaption);
        updateViews(false, true, true, false);
        updateTitle(false);
        return false;
    }

    closeDocument(false);
    document = std::move(loaded);
    // A template stays as it is: the site made from it is a new one. A file
    // the user chose in the file dialog is that file, wherever it lies.
    if (fromTemplate && isInTemplatesFolder(path))
        document->startFromTemplate();
    if (Diagram* page = firstPageToShow(*document))
        showPage(page, true);
    updateViews(true, true, true, false);
    updateTitle(false);
    // Said before the user could save over the file and lose what did not
    // load.
    if (document->wasLastLoadDamaged())
        showMessage(kem::app::loadedDamagedMessage(path), kem::texts::sAppTitleShort);
    return true;
}

void MainFrame::closeDocument(bool clearImageCache)
{
    // A tool armed for the old project's pages is no tool for the next one.
    setCurrentToolType(ElementType::Unknown);
    // The undo steps hold the project's elements: they go before it.
    UndoManager::get(true)->clear();
    savedUndoStep = 0;
    if (mainView)
        mainView->closeAllPages();
    // After the tabs: closing one makes the next current, which selects its
    // page.
    setSelectedElement(nullptr, true, true);
    document.reset();
    if (clearImageCache && renderer)
        renderer->releaseAllImages();
}

void MainFrame::newDocument()
{
    closeDocument(true);
    document = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    // No page class registered (a window made before the element types) gives
    // an empty project rather than a crash.
    if (auto* page = static_cast<Diagram*>(document->addPage(nullptr, nullptr, false)))
    {
        page->setName(u"index.html");
        showPage(page, true);
    }
    updateViews(true, true, true, false);
}

bool MainFrame::openWithFileDialog(const stringw& startFolder)
{
    const stringw path = fileChooser->chooseFileToOpen(this, startFolder);
    if (path.empty())
        return false;
    if (isModified() && !askOkCancel(kem::texts::sAreYouSureOpenFileChangesLost))
        return false;
    // The file chosen is remembered whether or not it loads: the dialog
    // starts there next time, and the entry leads back to it.
    kem::app::setLastSaveFolder(folderOf(path));
    addRecentFile(path);
    return openDocument(path, false);
}

stringw MainFrame::getDefaultSaveFolder() const
{
    const stringw last = kem::app::getLastSaveFolder();
    if (!last.empty() && wxFileName::DirExists(kem::render::toWx(last)))
        return last;
    return kem::render::fromWx(wxStandardPaths::Get().GetDocumentsDir());
}

bool MainFrame::isModified() const
{
    const UndoManager* undo = UndoManager::get(false);
    return savedUndoStep != (undo ? undo->getLastCompletedStep() : 0);
}

kem::core::array<stringw> MainFrame::allTemplatesFolders() const
{
    kem::core::array<stringw> folders;
    folders.push_back(templatesFolder);
    // An installed program's folder the user cannot write: templates the
    // user saved are kept in a folder of the user's own.
    const stringw user = kem::app::userTemplatesFolder();
    if (!user.empty() && !kem::app::isPathInFolder(user, templatesFolder))
        folders.push_back(user);
    return folders;
}

bool MainFrame::isInTemplatesFolder(const stringw& path) const
{
    const kem::core::array<stringw> folders = allTemplatesFolders();
    for (kem::u32 i = 0; i < folders.size(); ++i)
        if (kem::app::isPathInFolder(path, folders[i]))
            return true;
    return false;
}

void MainFrame::markSaved()
{
    const UndoManager* undo = UndoManager::get(false);
    savedUndoStep = undo ? undo->getLastCompletedStep() : 0;
}

void MainFrame::updateTitle(bool titleOnly)
{
    const stringw fileName = document ? document->getFileName() : stringw();
    SetTitle(kem::render::toWx(kem::app::documentTitle(fileName, isModified())));
    // The undo manager calls here at every change of its steps.
    updateToolBarStates();
    if (!titleOnly)
        updateViews(false, true, false, false);
}

void MainFrame::updateToolBarStates()
{
    if (mainToolBar)
        mainToolBar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
}

void MainFrame::addRecentFile(const stringw& path)
{
    recentFiles.add(path);
    rebuildRecentFilesMenu();
}

void MainFrame::rebuildRecentFilesMenu()
{
    if (!recentFilesMenu)
        return;
    while (recentFilesMenu->GetMenuItemCount() > 0)
        recentFilesMenu->Destroy(recentFilesMenu->FindItemByPosition(0));
    for (kem::u32 i = 0; i < recentFiles.size(); ++i)
        recentFilesMenu->Append(cmdid::firstRecentFile + static_cast<int>(i),
                                kem::render::toWx(recentFileMenuLabel(recentFiles.entries()[i])));
}

void MainFrame::setFileChooser(std::unique_ptr<DocumentFileChooser> chooser)
{
    fileChooser = std::move(chooser);
}

void MainFrame::storeCurrentPageInDocument()
{
    const WebDocumentView* view = getCurrentView();
    if (!document || !view)
        return;
    const Diagram* page = view->getPage();
    document->setActivePageId(page ? page->getId() : -1);
}

bool MainFrame::askToOverwrite(const stringw& path)
{
    stringw message(kem::texts::sPublishMayOverWriteAskTextPart1);
    message += u"\n";
    message += path;
    CustomButtonMsgBoxDialog box(this, message.c_str(), kem::texts::sPublishMayOverWriteAskCaption,
                                 CustomButtonMsgBoxDialog::ButtonYes | CustomButtonMsgBoxDialog::ButtonNo, nullptr,
                                 nullptr);
    return box.ShowModal() == dialogid::yes;
}

bool MainFrame::askToSaveOverChangedFile(const stringw& path)
{
    stringw message(kem::texts::sSaveOverChangedFileText);
    message += u"\n";
    message += path;
    ProceedOrCancelDialog box(this, kem::render::toWx(message), kem::texts::sSaveOverChangedFileCaption,
                              kem::texts::sSaveOverChangedFileOverwrite);
    return box.ShowModal() == wxID_OK;
}

bool MainFrame::askOkCancel(const char16_t* question)
{
    CustomButtonMsgBoxDialog box(this, question, kem::texts::sAppTitleShort,
                                 CustomButtonMsgBoxDialog::ButtonOk | CustomButtonMsgBoxDialog::ButtonCancel, nullptr,
                                 nullptr);
    return box.ShowModal() == wxID_OK;
}

void MainFrame::onNew(wxCommandEvent&)
{
    newSiteFromTemplate(true);
}

void MainFrame::onOpen(wxCommandEvent&)
{
    openWithFileDialog(getDefaultSaveFolder());
}

void MainFrame::onRecentFile(wxCommandEvent& event)
{
    const stringw* entry = recentFiles.at(event.GetId() - cmdid::firstRecentFile);
    if (!entry || (document && document->getFileName() == *entry))
        return;
    if (!askOkCancel(kem::texts::sAreYouSureOpenFileChangesLost))
        return;
    // The entry itself moves when the list changes.
    const stringw path = *entry;
    openDocument(path, false);
    // Back in front whatever the load gave: a file that did not load this
    // time (a disk not mounted yet) is still the one the user works on.
    addRecentFile(path);
}

void MainFrame::onSave(wxCommandEvent& event)
{
    if (!document || document->getFileName().empty())
    {
        onSaveAs(event);
        return;
    }
    // Another program's changes are not lost without a word (an editor in
    // another window, a copy restored from a backup).
    if (document->fileChangedOnDisk() && !askToSaveOverChangedFile(document->getFileName()))
        return;
    storeCurrentPageInDocument();
    if (!document->save(nullptr, ProjectFile::ESF_EMBED_FILES))
    {
        showMessage(kem::texts::sErrorWhileSavingDocument, kem::texts::sAppTitleShort);
        return;
    }
    markSaved();
    updateTitle(false);
}

void MainFrame::onSaveAs(wxCommandEvent& event)
{
    if (!document)
        return;
    const bool asTemplate = event.GetId() == cmdid::saveAsTemplate;
    const char16_t* extension = asTemplate ? u"qfdt" : u"qfdd";
    stringw startFolder = getDefaultSaveFolder();
    if (asTemplate)
    {
        startFolder = kem::app::templatesFolderToSaveIn(templatesFolder);
        // Neither folder takes a file: the dialog still starts where the
        // templates are, and saving there tells the user why it failed.
        if (startFolder.empty())
            startFolder = templatesFolder;
    }
    const stringw chosen = fileChooser->chooseFileToSave(this, startFolder, extension);
    if (chosen.empty())
        return;
    const stringw path = withExtensionWhenMissing(chosen, extension);
    // The file dialog asked about the name as typed; the one with the
    // extension added may be another project that exists.
    if (path != chosen && wxFileName::FileExists(kem::render::toWx(path)) && !askToOverwrite(path))
        return;
    storeCurrentPageInDocument();
    if (!document->saveAs(path, ProjectFile::ESF_TAKE_FILE_NAME | ProjectFile::ESF_EMBED_FILES))
    {
        showMessage(kem::texts::sErrorWhileSavingDocument, kem::texts::sAppTitleShort);
        return;
    }
    // A template gets its picture in the list of templates, as the shipped
    // ones have.
    if (asTemplate && renderer && !kem::app::writeTemplatePicture(path, *renderer))
    {
        stringw message(kem::texts::sTemplatePictureNotWritten);
        message += u"\n";
        message += kem::app::templatePicturePath(path);
        showMessage(message, kem::texts::sAppTitleShort);
    }
    // Saving a template changes neither the recent files nor the folder the
    // dialogs start in.
    const stringw folder = folderOf(path);
    if (!isInTemplatesFolder(folder))
    {
        kem::app::setLastSaveFolder(folder);
        addRecentFile(path);
    }
    markSaved();
    updateTitle(false);
}

void MainFrame::onClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !KemEditApp::sessionEnding && isModified() &&
        !askOkCancel(kem::texts::sAreYouSureChangesLost))
    {
        event.Veto();
        return;
    }
    saveWindowLayout();
    Destroy();
}
