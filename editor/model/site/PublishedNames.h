#pragma once

#include "core/text/kemString.h"

class WebHierarchicalElement;

namespace kem::io
{
class IAttributes;
} // namespace kem::io

// Plain and responsive pages: the page kinds written as files of their own.
// Templates reach the site only through the pages that use them, and mind
// maps never do.
bool isPublishedAsFile(const WebHierarchicalElement& page);

// Where an element called `name` lands in its folder: its published name
// and, for a page, the name the preview writes, which adds ".html" ("News"
// publishes "news" and previews "news.html"; for a folder both are one).
// Templates and mind maps write no file: their names are kept apart among
// themselves only, so they never push a page's or a folder's name away.
struct SPublishedNames
{
    kem::core::stringw published;
    kem::core::stringw preview;
    bool writesFile = true;
    // True when the two would write one file or directory (or, for two
    // templates or mind maps, be told apart by one name).
    bool sharesOneWith(const SPublishedNames& other) const;
};
SPublishedNames publishedNamesOf(const WebHierarchicalElement& element, const kem::core::stringw& name);

// Whether every file or directory an element called `name` is published as
// has a name a file system can hold: at most NAME_MAX bytes in UTF-8, its
// extension included (a page's ".html"). Always for templates and mind maps,
// which write no file of their own.
bool fitsFileSystem(const WebHierarchicalElement& element, const kem::core::stringw& name);

// Whether the property-grid set `edited` of a page or folder names it with a
// name that fitsFileSystem refuses.
bool namesTooLongIn(const WebHierarchicalElement& element, const kem::io::IAttributes& edited);

// Folders and pages claim a name in their folder; an unnamed one is
// published under its Id, which is unique anyway.
bool claimsPublishedName(const WebHierarchicalElement& element);
