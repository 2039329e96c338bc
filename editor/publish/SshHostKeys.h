#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <cstddef>

// The SFTP server's host key as the user sees it and as the known-hosts file
// keeps it (OpenSSH's formats, so the file can be read and edited with the
// usual tools).
namespace kem::publish
{
// The algorithm name that opens an SSH public key blob ("ssh-ed25519",
// "ecdsa-sha2-nistp256", ...); empty when the blob does not start with a
// plausible name.
kem::core::stringc sshKeyTypeName(const u8* blob, std::size_t size);

// "SHA256:" and the unpadded base64 of the blob's SHA-256, as ssh-keygen -l
// shows it.
kem::core::stringc sshKeyFingerprint(const u8* blob, std::size_t size);

// The name a known-hosts line gives a server: the host alone on port 22,
// else "[host]:port". An IPv6 address stands bare ("::1", "[::1]:2222"),
// as libcurl looks it up, also when host keeps the URL's brackets.
kem::core::stringc knownHostsName(const kem::core::stringc& host, long port);

// knownHostsName of the server url names (port 22 when it gives none); empty
// when url cannot be read.
kem::core::stringc knownHostsNameOfUrl(const kem::core::stringc& url);

// Appends "name type base64" as a line of its own to the file at path (UTF-8),
// making the file when it is missing. False when the blob has no type name or
// the file cannot be written.
bool appendKnownHost(const kem::core::stringc& path, const kem::core::stringc& name, const u8* blob, std::size_t size);

// Standard base64 with padding, as known-hosts lines carry keys; false for
// anything else.
bool decodeBase64(const char* text, std::size_t length, kem::core::stringc& bytes);
} // namespace kem::publish
