#pragma once

#include "core/text/kemString.h"

// Names of files and folders made from user text (page titles, folder names).
namespace kem::core
{
// In place: every UTF-16 unit other than an ASCII letter, a digit, '.' or
// '-' becomes '_' (blanks, separators, wildcards and every non-ASCII unit, so
// a character outside the basic plane gives two); the length never changes.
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

// The name a file or folder is published under, in place: as
// makeFileNameFromText, except that every refused character becomes one '_'
// (a character outside the basic plane is one character of the name, a
// lone surrogate too). Answers the same string.
stringw& makePublishedFileName(stringw& text);

// A folder's or page's name as the published path takes it (lower-cased,
// through makePublishedFileName): two names of one form publish to one place.
stringw publishedFileName(stringw name);

// The base name or extension of a file copied into a published site: blanks,
// tabs and line breaks cut from both ends, every character other than an
// ASCII letter or digit made one '_' (as makePublishedFileName), A-Z lowered
// (" My Holiday" -> "my_holiday").
// Never holds a dot or a separator; may be empty.
stringw makeSafeFileBaseName(const stringw& text);
} // namespace kem::core
