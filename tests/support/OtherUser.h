#pragma once

// Tests that act as another user of the system: the tests run as root, and a
// child gives root up for a test account of its own group.

#include <cstdlib>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace othertest
{
struct SAccount
{
    uid_t user = 0;
    gid_t group = 0;
};

// The account "qftestmember" in the group "qftestgroup", made with groupadd
// and useradd when the system lacks them. None when not root or when they
// cannot be made.
inline std::optional<SAccount> testAccount()
{
    if (::geteuid() != 0)
        return std::nullopt;
    if (!::getgrnam("qftestgroup") && std::system("groupadd qftestgroup >/dev/null 2>&1") != 0 &&
        !::getgrnam("qftestgroup"))
        return std::nullopt;
    if (!::getpwnam("qftestmember") &&
        std::system("useradd -M -N -g qftestgroup -s /usr/sbin/nologin qftestmember >/dev/null 2>&1") != 0 &&
        !::getpwnam("qftestmember"))
        return std::nullopt;
    const group* team = ::getgrnam("qftestgroup");
    const passwd* member = ::getpwnam("qftestmember");
    if (!team || !member)
        return std::nullopt;
    return SAccount{member->pw_uid, team->gr_gid};
}

// Runs body in a child that has become user, with group as its only group.
// The child's answer (0 to 127), 255 when it could not become the user, -1
// when it could not run.
inline int runAs(uid_t user, gid_t group, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
            ::_exit(255);
        ::_exit(body() & 0x7F);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
} // namespace othertest
