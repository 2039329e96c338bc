#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"

struct SPasswordProtectionData;

// The passwords the program's own templates come with, for trying their
// logins: the guide prints them, so a published site that still accepts one
// is open to anyone.
inline constexpr const char16_t* templatePasswords[] = {u"letmein"};

// The user names of the logins whose password is one of templatePasswords,
// in login order. Each test costs a bcrypt verification: they run on every
// core.
kem::core::array<kem::core::stringw> loginsWithTemplatePasswords(const SPasswordProtectionData& protection);
