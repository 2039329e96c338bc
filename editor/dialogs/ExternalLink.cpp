/*
 * Checks a link and hands it to the desktop only when it passes. Web and mail links are judged by
 * prefix and characters, everything else by the local path it names. That path comes from
 * localPathOf both for the check and for the launch, so the two cannot differ.
 */
#include "dialogs/ExternalLink.h"

#include "core/files/FileHelpers.h"
#include "render/wx/WxText.h"

#include <wx/filename.h>
#include <wx/string.h>
#include <wx/utils.h>

namespace
{
// Only the text is lowered, so prefix must be given in lower case.
bool startsWithNoCase(const wxString& text, const char* prefix)
{
    return text.Lower().StartsWith(wxString::FromAscii(prefix));
}

bool hasSpaceOrControl(const wxString& text)
{
    for (wxUniChar c : text)
        if (c.GetValue() <= 0x20 || c.GetValue() == 0x7f)
            return true;
    return false;
}

// The absolute, normalised path a file: link or plain path names; empty when
// it is neither.
wxString localPathOf(const wxString& link)
{
    wxString path = link;
    if (startsWithNoCase(link, "file:"))
    {
        path = wxFileName::URLToFileName(link).GetFullPath();
        if (path.empty())
            return wxString();
    }
    // A relative path is turned away before Normalize could complete it from the working
    // directory.
    if (!wxFileName(path).IsAbsolute())
        return wxString();
    wxFileName name(path);
    // Resolves ".." first, so that "doc/../x" is compared as the place it really names.
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

bool isInside(const wxString& path, const wxString& folder)
{
    if (folder.empty() || path.empty())
        return false;
    wxFileName normalisedFolder = wxFileName::DirName(folder);
    normalisedFolder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    // The trailing separator keeps a sibling such as "docs" from matching "doc"; the length test
    // leaves out the folder itself.
    const wxString prefix = normalisedFolder.GetPath(wxPATH_GET_SEPARATOR);
    return path.StartsWith(prefix) && path.length() > prefix.length();
}
} // namespace

bool isSafeExternalLink(const wxString& link, const wxString& documentationFolder)
{
    if (link.empty())
        return false;
    if (startsWithNoCase(link, "http://") || startsWithNoCase(link, "https://") || startsWithNoCase(link, "mailto:"))
        return !hasSpaceOrControl(link);
    const wxString path = localPathOf(link);
    return !path.empty() && isInside(path, documentationFolder);
}

wxString getDocumentationFolder()
{
    return kem::render::toWx(kem::core::getProgramDataFolder("doc"));
}

bool openExternalLink(const wxString& link)
{
    const wxString documentation = getDocumentationFolder();
    if (!isSafeExternalLink(link, documentation))
        return false;
    // Web and mail addresses have no local path.
    const wxString path = localPathOf(link);
    if (!path.empty())
        return wxLaunchDefaultApplication(path);
    return wxLaunchDefaultBrowser(link);
}
