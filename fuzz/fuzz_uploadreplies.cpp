// What an upload reads back from a server: the reply lines of an FTP server
// (each as libcurl hands it over), and the host key an SFTP server shows,
// raw or as the base64 text libcurl gives when it passes no length. The
// readers must stay inside the given bytes; an error reply's text is the
// line's own text after its code, bounded, and every key, however odd, has a
// fingerprint to show the user.
#include "publish/CurlUploadTransport.h"
#include "publish/SshHostKeys.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
// The reply text a line gives, whatever came before it.
void checkReplyLine(const char* line, std::size_t size)
{
    kem::core::stringc before("earlier reply");
    kem::core::stringc reply = before;
    if (!kem::publish::readServerReply(line, size, reply))
    {
        if (reply != before)
            std::abort();
        return;
    }
    if (reply.size() > 512 || reply.size() > size)
        std::abort();
    // An error reply's text is the line's own, from after the code on.
    if (!reply.empty() && std::memcmp(reply.c_str(), line + 4, reply.size()) != 0)
        std::abort();
}

void checkHostKey(const std::uint8_t* blob, std::size_t size)
{
    const kem::core::stringc type = kem::publish::sshKeyTypeName(blob, size);
    if (type.size() > size)
        std::abort();
    const kem::core::stringc fingerprint = kem::publish::sshKeyFingerprint(blob, size);
    if (std::string_view(fingerprint.c_str(), fingerprint.size()).substr(0, 7) != "SHA256:")
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Exact-size copies let the sanitizer catch any read past the end.
    const std::vector<char> text(data, data + size);
    // Every line as the server's header data, line feed and all.
    for (std::size_t start = 0; start < size;)
    {
        const auto end = std::find(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), '\n');
        const std::size_t stop = std::min(size, static_cast<std::size_t>(end - text.begin()) + 1);
        const std::vector<char> line(text.begin() + static_cast<std::ptrdiff_t>(start),
                                     text.begin() + static_cast<std::ptrdiff_t>(stop));
        checkReplyLine(line.data(), line.size());
        start = stop;
    }

    const std::vector<std::uint8_t> blob(data, data + size);
    checkHostKey(blob.data(), blob.size());
    kem::core::stringc decoded;
    if (kem::publish::decodeBase64(text.data(), text.size(), decoded))
    {
        if (decoded.size() > size)
            std::abort();
        const std::vector<std::uint8_t> key(decoded.c_str(), decoded.c_str() + decoded.size());
        checkHostKey(key.data(), key.size());
    }
    else if (!decoded.empty())
    {
        std::abort();
    }
    return 0;
}
