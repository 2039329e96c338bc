#pragma once

#include "core/text/kemString.h"

// One-way verifiers of page passwords, in the form PHP's password_hash gives
// and password_verify accepts: bcrypt "$2y$", cost 10, a salt from the
// system's randomness. The password itself is never kept.

// The verifier of the password's UTF-8 form (exactly as given: no trimming,
// no cleaning); empty when the system cannot make one.
kem::core::stringw makePasswordHash(const kem::core::stringw& password);

// The costs a verifier read from a project may have.
constexpr int MinPasswordHashCost = 4;
constexpr int MaxPasswordHashCost = 15;

// True for the 60 characters of a bcrypt verifier ("$2y$", "$2b$" or "$2a$",
// a two-digit cost from MinPasswordHashCost to MaxPasswordHashCost, "$", 53
// characters of bcrypt's alphabet).
bool isPasswordHash(const kem::core::stringw& text);

// Whether the password (its UTF-8 form, exactly as given) is the one the
// verifier was made from; false for a text that is no verifier. Takes as long
// as making a verifier of its cost.
bool passwordMatchesHash(const kem::core::stringw& password, const kem::core::stringw& hash);
