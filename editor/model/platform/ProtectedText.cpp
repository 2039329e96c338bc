#include "model/platform/ProtectedText.h"

#include "core/files/FileHelpers.h"
#include "core/platform/kemSystemFiles.h"

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using kem::u32;
using kem::u8;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
using Key = std::vector<u8>;

constexpr char keyFileName[] = "protection.key";
constexpr u32 prefixLength = sizeof(ProtectedText::Prefix) / sizeof(char16_t) - 1;
// Longest protected value taken: far above any password, far below what
// would cost memory.
constexpr u32 maxValueLength = 64 * 1024;

// The key file's path in system form; false when there is no private
// per-user data folder to keep it in (the current folder is no place for it).
bool keyFilePath(stringc& out)
{
    char16_t folder[kem::core::appDataFolderBufferSize] = {};
    if (!kem::core::getAppDataFolder(folder, false) || stringw(folder) == u"./")
        return false;
    const stringw path = stringw(folder) + stringw(keyFileName);
    return kem::platform::toSystemPath(path, out);
}

// The key in the file, if it is ours alone and whole.
bool readKey(const stringc& path, Key& key)
{
    kem::platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return false;
    struct stat info
    {
    };
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0 || info.st_size != crypto_secretbox_KEYBYTES)
        return false;
    key.assign(crypto_secretbox_KEYBYTES, 0);
    return ::read(fd.get(), key.data(), key.size()) == static_cast<ssize_t>(key.size());
}

// Writes a new key beside the key file's place and links it there, so a
// reader never sees half a key and two programs starting at once end with
// the same one.
bool makeKey(const stringc& path, Key& key)
{
    const stringc scratch = path + ".new" + stringc(stringw(static_cast<kem::s32>(::getpid())));
    Key fresh(crypto_secretbox_KEYBYTES);
    crypto_secretbox_keygen(fresh.data());
    {
        kem::platform::UniqueFd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd)
            return false;
        const bool written = ::write(fd.get(), fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size()) &&
                             ::fsync(fd.get()) == 0;
        if (!written)
        {
            ::unlink(scratch.c_str());
            return false;
        }
    }
    const bool linked = ::link(scratch.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    ::unlink(scratch.c_str());
    if (linked)
    {
        key = std::move(fresh);
        return true;
    }
    return linkError == EEXIST && readKey(path, key);
}

bool loadKey(bool create, Key& key)
{
    if (sodium_init() < 0)
        return false;
    stringc path;
    if (!keyFilePath(path))
        return false;
    if (readKey(path, key))
        return true;
    // Only a missing key is made; one that is there but not ours alone is
    // left for the user to look at.
    struct stat info
    {
    };
    if (!create || ::lstat(path.c_str(), &info) == 0 || errno != ENOENT)
        return false;
    return makeKey(path, key);
}

std::vector<u8> utf16Bytes(const stringw& text)
{
    std::vector<u8> bytes(text.size() * 2);
    for (u32 i = 0; i < text.size(); ++i)
    {
        bytes[2 * i] = static_cast<u8>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<u8>(text[i] >> 8);
    }
    return bytes;
}
} // namespace

namespace ProtectedText
{
bool protect(const stringw& text, stringw& out)
{
    out = stringw();
    if (text.empty())
        return true;
    Key key;
    if (!loadKey(true, key))
        return false;

    const std::vector<u8> clear = utf16Bytes(text);
    std::vector<u8> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size());
    u8* nonce = sealed.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, clear.data(), clear.size(), nonce, key.data());
    sodium_memzero(key.data(), key.size());

    std::string base64(sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(base64.data(), base64.size(), sealed.data(), sealed.size(), sodium_base64_VARIANT_ORIGINAL);
    out = stringw(Prefix) + stringw(base64.c_str());
    return true;
}

bool unprotect(const stringw& value, stringw& out)
{
    out = stringw();
    if (!value.startsWith(Prefix) || value.size() > maxValueLength)
        return false;
    const stringc base64(value.subString(static_cast<kem::s32>(prefixLength),
                                         static_cast<kem::s32>(value.size() - prefixLength)));
    std::vector<u8> sealed(base64.size());
    size_t sealedLength = 0;
    if (base64.empty() || sodium_init() < 0 ||
        sodium_base642bin(sealed.data(), sealed.size(), base64.c_str(), base64.size(), nullptr, &sealedLength,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        sealedLength < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return false;

    const size_t clearLength = sealedLength - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
    // Odd byte counts hold no UTF-16 text: not a value this program made.
    if (clearLength % 2 != 0)
        return false;
    Key key;
    if (!loadKey(false, key))
        return false;
    std::vector<u8> clear(clearLength);
    const bool opened = crypto_secretbox_open_easy(clear.data(), sealed.data() + crypto_secretbox_NONCEBYTES,
                                                   sealedLength - crypto_secretbox_NONCEBYTES, sealed.data(),
                                                   key.data()) == 0;
    sodium_memzero(key.data(), key.size());
    if (!opened)
        return false;
    out = stringw::filledBy(static_cast<u32>(clearLength / 2), [&](char16_t* units) {
        for (size_t i = 0; i < clearLength / 2; ++i)
            units[i] = static_cast<char16_t>(clear[2 * i] | clear[2 * i + 1] << 8);
    });
    sodium_memzero(clear.data(), clear.size());
    return true;
}
} // namespace ProtectedText
