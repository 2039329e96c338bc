#pragma once

#include "core/text/kemString.h"

namespace kem::publish
{
// The user's own private key for SFTP logins: the first of id_ed25519,
// id_ecdsa and id_rsa in the ".ssh" folder of homeFolder that is a readable
// regular file; empty when there is none or homeFolder is empty.
//
// Ed25519 and ECDSA come first: the SSH library under libcurl on Debian 12
// signs with RSA keys only by the SHA-1 method ("ssh-rsa"), which current
// OpenSSH servers refuse.
kem::core::stringw findUserSshKey(const kem::core::stringw& homeFolder);
} // namespace kem::publish
