// Writes the shipped template projects into the folder given (the source
// tree's templates/ when run as the build's "templates" target). Needs a
// display: the pictures are drawn by the toolkit's renderer.

#include "ShippedTemplates.h"

#include "elements/support/ElementClasses.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/WebRenderer.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "render/wx/platform/WebPImageHandler.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The folder is ours; the toolkit's own command line parsing would refuse it.
    int toolkitArgc = 1;
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "the toolkit did not start (is there a display?)\n");
        return 1;
    }
    wxInitAllImageHandlers();
    kem::render::registerWebPImageHandler();
    registerModelElementTypes();
    registerPageElementTypes();
    std::string error;
    {
        kem::render::WebRendererWxWidgets renderer;
        kem::render::globalRendererSlot.set(&renderer);
        error = shippedtemplates::writeShippedTemplates(folder, renderer);
        kem::render::globalRendererSlot.set(nullptr);
    }
    UndoManager::destroyInstance();
    wxTheApp->OnExit();
    wxEntryCleanup();
    if (!error.empty())
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
