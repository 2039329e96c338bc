#pragma once

#include "core/attributes/IAttributes.h"
#include "core/kemTypes.h"

#include <functional>
#include <string>

// How many numbers in a row a numbered list may miss before it ends.
constexpr kem::s32 MaxMissingNumbers = 10;

// key followed by n: "ImageFile3".
std::string numberedKey(const char* key, kem::s32 n);

// Reads a list stored as key1, key2, ... (the drop-down list's items, the
// logins, the pictures): row is called, in order, with each number whose key
// is present and that key's index in the set, and answers whether the row
// produced an entry. A gap of up to ten missing numbers is stepped over (a
// row deleted in the property window leaves one); the list ends at the first
// missing number more than ten past the last row that counts. However large
// the numbers, the rows read are bounded by the keys in the set.
void readNumberedRows(kem::io::IAttributes& in, const char* key,
                      const std::function<bool(kem::s32 number, kem::s32 at)>& row);
