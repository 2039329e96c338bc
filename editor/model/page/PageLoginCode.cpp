#include "model/page/PageLoginCode.h"

#include "core/text/kemUtf.h"
#include "model/platform/PasswordHash.h"

using kem::u32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
// The tabs at the line ends are part of the text as sites have always had
// it. The session name is the login's: with another one the login's session
// would never satisfy the guard.
constexpr char guardCode[] = "<?php\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                             "\tini_set('session.use_trans_sid', false);\t\t\t\n"
                             "\tini_set('url_rewriter.tags', '');\t\t\t\t\t\n"
                             "\tsession_name('zazevedazavar');\t\t\t\t\t\n"
                             "\tsession_start();\t\t\t\t\t\t\t\t\t\n"
                             "\tif(!isset($_SESSION['user']))\t\t\t\t\t\t\n"
                             "\t{\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                             "\t\t$pagename = $_SERVER['REQUEST_URI'];\t\t\t\n"
                             "\t\t$_SESSION['targetpage'] = $pagename;\t\t\t\n"
                             "\t\theader('Location: {LOGINGPAGE}');\t\t\t\t\n"
                             "\t\texit;\t\t\t\t\t\t\t\t\t\t\t\n"
                             "\t}\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                             " ?>";

// Posted fields and the remembered page are outside input: only strings are
// taken, and the remembered page (the guard stores the raw request path,
// which a crafted request can make "//host/...") is followed only as a path
// on this server: one '/', not "//" or "/\" (which browsers read as "//"),
// and no control characters (browsers drop tabs and line breaks from an
// address, so "/\t/host" would become "//host").
constexpr char loginCode[] = R"(<?php
	ini_set('session.use_trans_sid', false);
	ini_set('url_rewriter.tags', '');
	ini_set('session.use_only_cookies', '1');
	ini_set('session.cookie_httponly', '1');
	session_name('zazevedazavar');
	session_start();
	$qfdSelf = basename($_SERVER['SCRIPT_NAME']);
	$qfdTarget = (isset($_SESSION['targetpage']) && is_string($_SESSION['targetpage'])) ? $_SESSION['targetpage'] : '';
	$qfdName = (isset($_POST['name']) && is_string($_POST['name'])) ? $_POST['name'] : '';
	$qfdPassword = (isset($_POST['password']) && is_string($_POST['password'])) ? $_POST['password'] : '';
	$qfdUsers = array({USERARRAY});
	$qfdPasswords = array({PASSWORDARRAY});
	if ($qfdName !== '')
	{
		$qfdLoggedIn = false;
		foreach ($qfdUsers as $qfdIndex => $qfdUser)
		{
			if ($qfdUser === $qfdName && password_verify($qfdPassword, $qfdPasswords[$qfdIndex]))
			{
				$qfdLoggedIn = true;
				break;
			}
		}
		if (!$qfdLoggedIn)
		{
			header('Location: ' . $qfdSelf . '?msg=wrongpassword');
			exit;
		}
		session_regenerate_id(true);
		$_SESSION['user'] = $qfdName;
		unset($_SESSION['targetpage']);
		if (preg_match('#^/(?![/\\\\])[^\x00-\x1F\x7F]*$#D', $qfdTarget) === 1)
		{
			header('Location: ' . $qfdTarget);
			exit;
		}
		echo 'logged in.';
		exit;
	}
?>
)";

stringc escapedForSingleQuotes(const stringw& text)
{
    const stringc utf8 = kem::core::wideToUtf8(text);
    stringc escaped;
    for (u32 i = 0; i < utf8.size(); ++i)
    {
        if (utf8[i] == '\\' || utf8[i] == '\'')
            escaped.append('\\');
        escaped.append(utf8[i]);
    }
    return escaped;
}
} // namespace

stringc phpSingleQuotedLiteral(const stringw& text)
{
    stringc literal("'");
    literal.append(escapedForSingleQuotes(text));
    literal.append('\'');
    return literal;
}

stringc makeLoginGuardCode(const stringw& loginPageLink)
{
    return stringc(guardCode).replaceAll(stringc("{LOGINGPAGE}"), escapedForSingleQuotes(loginPageLink));
}

stringc makeLoginCode(const kem::core::array<stringw>& userNames, const kem::core::array<stringw>& passwordHashes,
                      kem::core::array<stringw>* leftOut)
{
    stringc users;
    stringc hashes;
    for (u32 i = 0; i < userNames.size(); ++i)
    {
        if (userNames[i].empty())
            continue;
        const stringw hash = i < passwordHashes.size() ? passwordHashes[i] : stringw();
        if (!isPasswordHash(hash))
        {
            if (leftOut)
                leftOut->push_back(userNames[i]);
            continue;
        }
        if (!users.empty())
        {
            users.append(", ");
            hashes.append(", ");
        }
        users.append(phpSingleQuotedLiteral(userNames[i]));
        hashes.append(phpSingleQuotedLiteral(hash));
    }
    // Hashes first: a user name may hold the other placeholder's text, and
    // inserted text is never searched again.
    return stringc(loginCode).replaceAll(stringc("{PASSWORDARRAY}"), hashes).replaceAll(stringc("{USERARRAY}"), users);
}
