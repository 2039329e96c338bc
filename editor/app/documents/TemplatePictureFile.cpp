#include "app/documents/TemplatePictureFile.h"

#include "dialogs/TemplateListing.h"
#include "dialogs/TemplatePicture.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementTypeCodes.h"
#include "render/wx/WxText.h"

#include <wx/image.h>
#include <wx/log.h>

namespace kem::app
{
core::stringw templatePicturePath(const core::stringw& templatePath)
{
    return templatelisting::companionPath(templatePath, u"bmp");
}

bool writeTemplatePicture(const core::stringw& templatePath, render::WebRenderer& renderer)
{
    // Drawn from the saved file, not from the open pages: laying a page out
    // at the picture's width must not change the page the user works on.
    auto saved = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    if (saved->loadFromFile(templatePath, nullptr) != ProjectFile::ELR_LOADED)
        return false;
    WebHierarchicalElement* first = saved->findFirstOfType(ElementType::Page, false);
    if (!first)
        return false;
    const wxImage picture = drawTemplatePicture(*static_cast<Diagram*>(first), renderer);
    // The caller tells the user; the toolkit's own message would come twice.
    wxLogNull quiet;
    return picture.IsOk() && picture.SaveFile(render::toWx(templatePicturePath(templatePath)), wxBITMAP_TYPE_PNG);
}
} // namespace kem::app
