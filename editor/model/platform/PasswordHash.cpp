#include "model/platform/PasswordHash.h"

#include "core/text/kemUtf.h"

#include <crypt.h>

#include <cstring>

#include <memory>

using kem::u32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
constexpr unsigned long bcryptCost = 10;

bool isBcryptAlphabet(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'/';
}
} // namespace

stringw makePasswordHash(const stringw& password)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // No random bytes of our own: libxcrypt then asks the system for them.
    if (!crypt_gensalt_rn("$2y$", bcryptCost, nullptr, 0, setting, sizeof(setting)))
        return stringw();
    // crypt_data is large; keep it off the stack and cleared afterwards
    // (it held the password).
    auto data = std::make_unique<crypt_data>();
    const stringc phrase = kem::core::wideToUtf8(password);
    const char* hash = crypt_rn(phrase.c_str(), setting, data.get(), sizeof(crypt_data));
    // A failure is null or a text starting with '*'.
    stringw result;
    if (hash && hash[0] != '*')
        result = stringw(stringc(hash));
    explicit_bzero(data.get(), sizeof(crypt_data));
    return isPasswordHash(result) ? result : stringw();
}

bool isPasswordHash(const stringw& text)
{
    if (text.size() != 60 || text[0] != u'$' || text[1] != u'2' || text[3] != u'$' || text[6] != u'$')
        return false;
    if (text[2] != u'y' && text[2] != u'b' && text[2] != u'a')
        return false;
    if (text[4] < u'0' || text[4] > u'9' || text[5] < u'0' || text[5] > u'9')
        return false;
    // A project file may carry any cost: below 4 bcrypt refuses it at once
    // (the login would answer faster for that name), and each step above
    // doubles the work, so a cost of 31 would hold publishing, which checks
    // every login, and the server's every login for days. Ours are 10.
    const int cost = (text[4] - u'0') * 10 + (text[5] - u'0');
    if (cost < MinPasswordHashCost || cost > MaxPasswordHashCost)
        return false;
    for (u32 i = 7; i < text.size(); ++i)
        if (!isBcryptAlphabet(text[i]))
            return false;
    return true;
}

bool passwordMatchesHash(const stringw& password, const stringw& hash)
{
    if (!isPasswordHash(hash))
        return false;
    auto data = std::make_unique<crypt_data>();
    const stringc phrase = kem::core::wideToUtf8(password);
    const stringc setting = kem::core::wideToUtf8(hash);
    const char* made = crypt_rn(phrase.c_str(), setting.c_str(), data.get(), sizeof(crypt_data));
    const bool same = made && made[0] != '*' && std::strcmp(made, setting.c_str()) == 0;
    explicit_bzero(data.get(), sizeof(crypt_data));
    return same;
}
