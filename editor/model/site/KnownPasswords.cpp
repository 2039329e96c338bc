/*
 * Tests each template password against each login's stored hash in parallel, then gathers the user
 * names that matched.
 */
#include "model/site/KnownPasswords.h"

#include "core/threads/ParallelForEachIndex.h"
#include "model/platform/PasswordHash.h"
#include "model/site/WebDocument.h"

#include <iterator>
#include <vector>

kem::core::array<kem::core::stringw> loginsWithTemplatePasswords(const SPasswordProtectionData& protection)
{
    const auto& users = protection.users;
    constexpr size_t passwordCount = std::size(templatePasswords);
    // One answer per login and password, each written by one call.
    std::vector<char> matches(users.size() * passwordCount, 0);
    // Slot i pairs login i / passwordCount with password i % passwordCount; with two passwords,
    // slot 5 is login 2, password 1. Elements of char, unlike vector<bool> bits, can be written
    // concurrently.
    kem::core::forEachIndexOnEveryCore(
        matches.size(),
        [&](size_t i)
        { matches[i] = passwordMatchesHash(templatePasswords[i % passwordCount], users[i / passwordCount].password); },
        1);
    kem::core::array<kem::core::stringw> names;
    for (size_t i = 0; i < matches.size(); ++i)
        if (matches[i] && !users[i / passwordCount].userName.empty())
            names.push_back(users[i / passwordCount].userName);
    return names;
}
