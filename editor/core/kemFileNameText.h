#pragma once

#include "core/kemString.h"

// Names of files and folders made from user text (page titles, folder names).
namespace kem::core
{
// In place: every character other than an ASCII letter, a digit, '.' or '-'
// becomes one '_' (blanks, separators, wildcards and all non-ASCII
// characters, a surrogate pair included; a lone surrogate is one
// character).
void sanitizeFileName(stringw& text);

// sanitizeFileName, then makes the name safe to write inside a folder: an
// empty name or one made only of dots becomes "unnamed", and a name starting
// with a dot (hidden, or a path step such as "..") gets a leading '_'.
// Answers the same string.
stringw& makeFileNameFromText(stringw& text);

// The last component of a path (after its last '/' or '\') made safe to
// write inside a folder, however the path was made: base receives the part
// before the last '.' through makeFileNameFromText, extension the part after
// it through sanitizeFileName (empty when there is none). No result is empty,
// ".", ".." or hidden.
void safeFileNameOf(const stringw& path, stringw& base, stringw& extension);
// The same, base and extension joined with '.'.
stringw safeFileNameOf(const stringw& path);

// A folder's or page's name as the published path takes it (lower-cased,
// through makeFileNameFromText): two names of one form publish to one place.
stringw publishedFileName(stringw name);

// The base name or extension of a file copied into a published site: blanks,
// tabs and line breaks cut from both ends, every character other than an
// ASCII letter or digit made one '_' (as sanitizeFileName), A-Z lowered
// (" My Holiday" -> "my_holiday").
// Never holds a dot or a separator; may be empty.
stringw makeSafeFileBaseName(const stringw& text);
} // namespace kem::core
