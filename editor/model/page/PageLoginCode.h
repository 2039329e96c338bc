#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"

// The PHP that guards password-protected pages of a published site. Guard
// and login share one PHP session ("zazevedazavar") with the keys "user"
// (who logged in) and "targetpage" (where a guarded visitor was going).
// Both texts are UTF-8 and must be the very first bytes of their page: they
// send headers.

// The text as a single-quoted PHP literal: quotes around it, '\' and '\''
// escaped, everything else as its UTF-8 bytes.
kem::core::stringc phpSingleQuotedLiteral(const kem::core::stringw& text);

// What a protected page starts with: without a logged-in user it remembers
// the requested address and sends the visitor to loginPageLink (the login
// page's address relative to the protected page), then stops.
kem::core::stringc makeLoginGuardCode(const kem::core::stringw& loginPageLink);

// What the login page starts with. userNames and passwordHashes are the
// project's logins in order, one hash per name. A login with an empty name
// is left out silently; one without a usable hash (not a bcrypt verifier)
// is left out and its name appended to leftOut (may be null), so the caller
// can warn: such a user could never log in.
//
// A post counts only with the token of the visitor's session that the login
// form carries (loginTokenField); every counted post takes as long whether or
// not its name is a login's; an address refused after a few failed logins
// in a row gets status 429 for a while.
//
// A posted name that matches a login exactly and whose posted password the
// hash accepts logs in (new session id); the visitor then goes back to the
// remembered page when that is a local path on this server, else sees
// "logged in.". A wrong login goes back to this page with
// "?msg=wrongpassword". Without a posted name the page itself (the login
// form) follows.
kem::core::stringc makeLoginCode(const kem::core::array<kem::core::stringw>& userNames,
                                 const kem::core::array<kem::core::stringw>& passwordHashes,
                                 kem::core::array<kem::core::stringw>* leftOut);

// The hidden field a form of the login page sends the session's token in
// (the login code, which comes first in the page, holds it).
kem::core::stringc loginTokenField();
