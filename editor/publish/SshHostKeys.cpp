/*
 * Turns a server's raw SSH key blob into the texts used to recognise it: its key type, its SHA-256
 * fingerprint and its line in a known-hosts file. The name that starts such a line comes from a
 * URL or from a host and port, and appendKnownHost joins it with the type and the base64 of the
 * whole blob. The functions share no state; a failure shows as an empty text or false.
 */
#include "publish/SshHostKeys.h"

#include "core/files/IReadFile.h"
#include "core/files/IWriteFile.h"
#include "core/files/kemFileSystem.h"
#include "core/text/kemUtf.h"

#include <curl/curl.h>
#include <sodium.h>

#include <cstdlib>
#include <string>

using kem::core::stringc;

namespace kem::publish
{
namespace
{
// Longer names do not exist; a longer length means the blob is no key.
constexpr u32 maxKeyTypeLength = 64;

// The encoded length counts the terminating zero, so going through c_str() drops it from the
// result.
stringc toBase64(const u8* bytes, std::size_t size, int variant)
{
    std::string text(sodium_base64_ENCODED_LEN(size, variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, variant);
    return stringc(text.c_str());
}

// A file that is missing or cannot be opened counts as empty, so the first entry gets no blank
// line before it.
bool endsWithLineBreakOrIsEmpty(const stringc& path)
{
    kem::RefPtr<io::IReadFile> file = kem::RefPtr<io::IReadFile>::adopt(io::createReadFile(core::utf8ToWide(path)));
    if (!file || file->getSize() == 0)
        return true;
    char last = 0;
    return file->seek(file->getSize() - 1) && file->read(&last, 1) == 1 && last == '\n';
}
} // namespace

stringc sshKeyTypeName(const u8* blob, std::size_t size)
{
    if (!blob || size < 4)
        return stringc();
    // The blob starts with a big-endian length and then the type: 00 00 00 0b is followed by the
    // 11 bytes of "ssh-ed25519". As size is at least 4 here, size - 4 cannot wrap around.
    const u32 length = (u32(blob[0]) << 24) | (u32(blob[1]) << 16) | (u32(blob[2]) << 8) | u32(blob[3]);
    if (length == 0 || length > maxKeyTypeLength || length > size - 4)
        return stringc();
    for (u32 i = 0; i < length; ++i)
    {
        // Spaces and line breaks are refused, since the type becomes one field of a
        // space-separated line.
        const u8 c = blob[4 + i];
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                             c == '.' || c == '@' || c == '_';
        if (!allowed)
            return stringc();
    }
    return stringc(reinterpret_cast<const char*>(blob + 4), length);
}

stringc sshKeyFingerprint(const u8* blob, std::size_t size)
{
    // Picks the fastest implementation; safe to repeat.
    if (sodium_init() < 0)
        return stringc();
    u8 digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, blob, size);
    stringc text("SHA256:");
    text.append(toBase64(digest, sizeof(digest), sodium_base64_VARIANT_ORIGINAL_NO_PADDING));
    return text;
}

stringc knownHostsName(const stringc& host, long port)
{
    // A URL writes an IPv6 address in brackets; libcurl checks the address
    // alone, so a bracketed name would never match and a changed key would
    // be asked about as a new one.
    stringc bare = host;
    // "[::1]" becomes "::1", and port 2222 then gives "[::1]:2222".
    if (bare.size() >= 2 && bare[0] == '[' && bare.lastChar() == ']')
        bare = bare.subString(1, static_cast<s32>(bare.size()) - 2);
    if (port == 22)
        return bare;
    stringc name("[");
    name.append(bare);
    name.append("]:");
    name.append(stringc(static_cast<s32>(port)));
    return name;
}

stringc knownHostsNameOfUrl(const stringc& url)
{
    CURLU* parsed = curl_url();
    if (!parsed)
        return stringc();
    stringc name;
    char* host = nullptr;
    char* port = nullptr;
    // The default-port flag supplies 22 for an sftp URL that names no port.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
        name = knownHostsName(stringc(host), std::strtol(port, nullptr, 10));
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(parsed);
    return name;
}

bool appendKnownHost(const stringc& path, const stringc& name, const u8* blob, std::size_t size)
{
    const stringc type = sshKeyTypeName(blob, size);
    if (type.empty() || name.empty() || path.empty())
        return false;
    stringc line;
    // Without this break the entry would run on from an unfinished last line and both would be
    // unreadable.
    if (!endsWithLineBreakOrIsEmpty(path))
        line.append('\n');
    line.append(name);
    line.append(' ');
    line.append(type);
    line.append(' ');
    line.append(toBase64(blob, size, sodium_base64_VARIANT_ORIGINAL));
    line.append('\n');

    kem::RefPtr<io::IWriteFile> file =
        kem::RefPtr<io::IWriteFile>::adopt(io::createWriteFile(core::utf8ToWide(path), true));
    if (!file)
        return false;
    return file->write(line.c_str(), line.size()) == static_cast<s32>(line.size()) && file->flush();
}

bool decodeBase64(const char* text, std::size_t length, stringc& bytes)
{
    std::string buffer(length, '\0');
    std::size_t decoded = 0;
    // No characters are skipped, so a space or missing padding fails; bytes is then left
    // unchanged.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(buffer.data()), buffer.size(), text, length, nullptr,
                          &decoded, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return false;
    bytes = stringc(buffer.data(), static_cast<u32>(decoded));
    return true;
}
} // namespace kem::publish
