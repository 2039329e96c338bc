#include "publish/SshHostKeys.h"

#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace sshhostkeystest
{
using kem::core::stringc;

namespace
{
// Public keys made by ssh-keygen, with the fingerprints ssh-keygen -l shows.
struct SKeyCase
{
    const char* base64;
    const char* type;
    const char* fingerprint;
};

constexpr SKeyCase keys[] = {
    {"AAAAC3NzaC1lZDI1NTE5AAAAIHFypX7MKGbafC7OkIxnmcwFsnwlGUIz0G9g1Mx9YCOD", "ssh-ed25519",
     "SHA256:38J2Vi4FwjfD8g09cxJ73C422kVOgPYtyRNypqPlQXw"},
    {"AAAAE2VjZHNhLXNoYTItbmlzdHAyNTYAAAAIbmlzdHAyNTYAAABBBCR/FfZeqkIKpH8fUDqn4knP1Tlw+jiYE9m5PttQGVxxdYe8pyq/"
     "xhebQV6aFMAQ1r/dWrXOdwy/tnzjLrYng6M=",
     "ecdsa-sha2-nistp256", "SHA256:1HettD922DHwC3DKMNawcltHKdHI+D5icvLchXbALmg"},
};

stringc decode(const char* base64)
{
    stringc blob;
    EXPECT_TRUE(kem::publish::decodeBase64(base64, std::strlen(base64), blob));
    return blob;
}

const kem::u8* bytes(const stringc& blob)
{
    return reinterpret_cast<const kem::u8*>(blob.c_str());
}

TEST(SshHostKeys, TypeAndFingerprintAreThoseSshKeygenShows)
{
    for (const SKeyCase& key : keys)
    {
        const stringc blob = decode(key.base64);
        EXPECT_STREQ(kem::publish::sshKeyTypeName(bytes(blob), blob.size()).c_str(), key.type);
        EXPECT_STREQ(kem::publish::sshKeyFingerprint(bytes(blob), blob.size()).c_str(), key.fingerprint);
    }
}

TEST(SshHostKeys, ABlobWithoutAPlausibleTypeNameHasNoType)
{
    const std::string cases[] = {
        std::string(""),
        std::string("\0\0\0", 3),
        std::string("\0\0\0\x0bssh-ed", 10),            // length beyond the blob
        std::string("\0\0\0\x05ss h!", 9),              // not a name
        std::string("\0\0\0\0rest", 8),                 // empty name
        std::string("\x7f\xff\xff\xffssh-ed25519", 15), // absurd length
    };
    for (const std::string& blob : cases)
        EXPECT_TRUE(kem::publish::sshKeyTypeName(reinterpret_cast<const kem::u8*>(blob.data()), blob.size()).empty());
}

// As OpenSSH writes them and libcurl looks them up: the bare host on port
// 22, "[host]:port" on any other, an IPv6 address without the URL's brackets.
struct SNameCase
{
    const char* url;
    const char* name;
};

constexpr SNameCase nameCases[] = {
    {"sftp://127.0.0.1/www", "127.0.0.1"},
    {"sftp://127.0.0.1:22/www", "127.0.0.1"},
    {"sftp://127.0.0.1:2222/www", "[127.0.0.1]:2222"},
    {"sftp://[::1]/www", "::1"},
    {"sftp://[::1]:22/~/www", "::1"},
    {"sftp://[::1]:2222/~/www", "[::1]:2222"},
    {"sftp://[2001:db8::7]:2222/", "[2001:db8::7]:2222"},
    {"sftp://[fe80::1%25eth0]:2222/", "[fe80::1]:2222"},
    {"sftp://example.test/www", "example.test"},
    {"sftp://anna:secret@example.test:22/www", "example.test"},
    {"sftp://example.test:2222/www", "[example.test]:2222"},
    {"not a url", ""},
};

TEST(SshHostKeys, KnownHostsNamesAreTheBareHostOnPort22AndBracketedWithAnyOtherPort)
{
    for (const SNameCase& c : nameCases)
        EXPECT_STREQ(kem::publish::knownHostsNameOfUrl(c.url).c_str(), c.name) << c.url;

    // A host given with or without the brackets of a URL.
    EXPECT_STREQ(kem::publish::knownHostsName("[::1]", 22).c_str(), "::1");
    EXPECT_STREQ(kem::publish::knownHostsName("[::1]", 2222).c_str(), "[::1]:2222");
    EXPECT_STREQ(kem::publish::knownHostsName("::1", 2222).c_str(), "[::1]:2222");
    EXPECT_STREQ(kem::publish::knownHostsName("example.test", 22).c_str(), "example.test");
    EXPECT_STREQ(kem::publish::knownHostsName("127.0.0.1", 2222).c_str(), "[127.0.0.1]:2222");
}

TEST(SshHostKeys, AppendedLinesAreOpenSshKnownHostsLines)
{
    filetest::TempFolder folder;
    const std::string path = folder.path("known_hosts");
    // A file whose last line has no line break keeps that line whole.
    filetest::writeText(path, "other.test ssh-ed25519 AAAA");
    const stringc first = decode(keys[0].base64);
    const stringc second = decode(keys[1].base64);

    ASSERT_TRUE(kem::publish::appendKnownHost(stringc(path.c_str()), "[127.0.0.1]:2222", bytes(first), first.size()));
    ASSERT_TRUE(kem::publish::appendKnownHost(stringc(path.c_str()), "example.test", bytes(second), second.size()));

    EXPECT_EQ(filetest::readText(path), std::string("other.test ssh-ed25519 AAAA\n[127.0.0.1]:2222 ssh-ed25519 ") +
                                            keys[0].base64 + "\nexample.test ecdsa-sha2-nistp256 " + keys[1].base64 +
                                            "\n");
}

TEST(SshHostKeys, AMissingFileIsMadeAndABlobWithoutTypeIsNotWritten)
{
    filetest::TempFolder folder;
    const std::string path = folder.path("known_hosts");
    const stringc blob = decode(keys[0].base64);
    const std::string junk = "not a key";

    EXPECT_FALSE(kem::publish::appendKnownHost(stringc(path.c_str()), "example.test",
                                               reinterpret_cast<const kem::u8*>(junk.data()), junk.size()));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(kem::publish::appendKnownHost(stringc(path.c_str()), "example.test", bytes(blob), blob.size()));
    EXPECT_EQ(filetest::readText(path), std::string("example.test ssh-ed25519 ") + keys[0].base64 + "\n");
}
} // namespace

} // namespace sshhostkeystest
