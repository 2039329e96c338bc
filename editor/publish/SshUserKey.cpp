/*
 * Probes fixed key names in one folder and returns the first path that exists, without checking
 * the contents.
 */
#include "publish/SshUserKey.h"

#include "core/files/FileHelpers.h"

namespace kem::publish
{
namespace
{
constexpr const char16_t* keyNames[] = {u"id_ed25519", u"id_ecdsa", u"id_rsa"};
} // namespace

core::stringw findUserSshKey(const core::stringw& homeFolder)
{
    // An empty home would otherwise become a ".ssh" path belonging to no home folder.
    if (homeFolder.empty())
        return core::stringw();
    core::stringw folder = homeFolder;
    if (folder.lastChar() != u'/')
        folder += u"/";
    folder += u".ssh/";
    for (const char16_t* name : keyNames)
    {
        const core::stringw path = folder + name;
        if (core::fileExists(path))
            return path;
    }
    return core::stringw();
}
} // namespace kem::publish
