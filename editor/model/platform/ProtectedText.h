#pragma once

#include "core/text/kemString.h"

// The per-user protection of secrets kept in project files (the saved upload
// password): authenticated encryption (libsodium's secretbox) with a random
// key of this user, kept in a file of mode 0600 in the per-user data folder
// and made on first use. A protected value is text: a version prefix, then
// the nonce and the sealed bytes in Base64.
//
// A value sealed by another user, on another machine, with another key, or
// changed by a single bit does not open; it is unreadable and never taken as
// the secret itself.
namespace ProtectedText
{
// The version prefix every protected value starts with.
inline constexpr char16_t Prefix[] = u"qfp1:";

// The protected form of text (empty text stays empty). False, with out
// emptied, when the key cannot be had or made.
bool protect(const kem::core::stringw& text, kem::core::stringw& out);

// The text a protected value holds. False, with out emptied, for a value that
// is not in the protected form, does not open with this user's key, or when
// there is no key (none is made for reading).
bool unprotect(const kem::core::stringw& value, kem::core::stringw& out);
} // namespace ProtectedText
