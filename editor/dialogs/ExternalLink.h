#pragma once

class wxString;

// Links the program opens for the user (a dialog's link button, help,
// product pages) go to the desktop's default programs, never through a
// shell, and only when they are web or mail addresses or pages of the
// program's own documentation.

// http(s) and mailto addresses without spaces or control characters, and
// file: addresses (or plain absolute paths) of files inside
// documentationFolder; anything else, the empty text included, is refused.
bool isSafeExternalLink(const wxString& link, const wxString& documentationFolder);

// The program's documentation: its data folder "doc", beside the executable
// in a build tree, else below the installation's share/quillfold.
wxString getDocumentationFolder();

// Opens a safe link with the default browser (or the default program for a
// documentation file); false, and nothing opened, for any other link.
bool openExternalLink(const wxString& link);
