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
                             "\tini_set('session.use_only_cookies', '1');\t\t\t\n"
                             "\tini_set('session.cookie_httponly', '1');\t\t\t\n"
                             "\tini_set('session.cookie_samesite', 'Lax');\t\t\t\n"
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
//
// A post counts only with the token this session's form carries, which a
// form on another site cannot know. Every post with a name costs one
// password_verify, against a stand-in hash of the same cost when no login
// has the name: the answer's time tells nothing of which names exist.
// Failed logins are counted per address in a file outside the web root where
// the site may write there, else beside this page; it is a PHP file that ends
// at once, so a server that serves it runs it and shows nothing, and a name
// starting with a dot keeps it out of listings. An address that has failed
// too often in a row is refused for a while after its last failure; the lock
// on the file makes parallel guesses wait their turn.
constexpr char loginCode[] = R"(<?php
	ini_set('session.use_trans_sid', false);
	ini_set('url_rewriter.tags', '');
	ini_set('session.use_only_cookies', '1');
	ini_set('session.cookie_httponly', '1');
	ini_set('session.cookie_samesite', 'Lax');
	session_name('zazevedazavar');
	session_start();
	if (!isset($_SESSION['qfdtoken']) || !is_string($_SESSION['qfdtoken']))
		$_SESSION['qfdtoken'] = bin2hex(random_bytes(32));
	$qfdToken = $_SESSION['qfdtoken'];
	$qfdSelf = basename($_SERVER['SCRIPT_NAME']);
	$qfdTarget = (isset($_SESSION['targetpage']) && is_string($_SESSION['targetpage'])) ? $_SESSION['targetpage'] : '';
	$qfdName = (isset($_POST['name']) && is_string($_POST['name'])) ? $_POST['name'] : '';
	$qfdPassword = (isset($_POST['password']) && is_string($_POST['password'])) ? $_POST['password'] : '';
	$qfdPostedToken = (isset($_POST['qfdtoken']) && is_string($_POST['qfdtoken'])) ? $_POST['qfdtoken'] : '';
	$qfdUsers = array({USERARRAY});
	$qfdPasswords = array({PASSWORDARRAY});
	if ($qfdName !== '')
	{
		if (!hash_equals($qfdToken, $qfdPostedToken))
		{
			header('Location: ' . $qfdSelf . '?msg=wrongpassword');
			exit;
		}
		$qfdRoot = isset($_SERVER['DOCUMENT_ROOT']) ? rtrim((string)$_SERVER['DOCUMENT_ROOT'], '/\\') : '';
		$qfdFolder = ($qfdRoot !== '' && @is_dir(dirname($qfdRoot)) && @is_writable(dirname($qfdRoot))) ? dirname($qfdRoot) : __DIR__;
		$qfdFailureName = '/.quillfold-login-' . md5(__FILE__) . '.php';
		$qfdFailureFile = @fopen($qfdFolder . $qfdFailureName, 'c+');
		if (!$qfdFailureFile)
			$qfdFailureFile = @fopen(rtrim(sys_get_temp_dir(), '/\\') . $qfdFailureName, 'c+');
		if ($qfdFailureFile && !flock($qfdFailureFile, LOCK_EX))
		{
			fclose($qfdFailureFile);
			$qfdFailureFile = false;
		}
		$qfdFailures = array();
		if ($qfdFailureFile)
		{
			$qfdRead = json_decode((string)substr((string)stream_get_contents($qfdFailureFile), 15), true);
			if (is_array($qfdRead))
				$qfdFailures = $qfdRead;
		}
		$qfdNow = time();
		foreach ($qfdFailures as $qfdAddress => $qfdEntry)
		{
			if (!is_array($qfdEntry) || count($qfdEntry) !== 2 || $qfdEntry[1] < $qfdNow - {LOCKSECONDS})
				unset($qfdFailures[$qfdAddress]);
		}
		$qfdAddress = isset($_SERVER['REMOTE_ADDR']) ? (string)$_SERVER['REMOTE_ADDR'] : '';
		$qfdCount = isset($qfdFailures[$qfdAddress]) ? (int)$qfdFailures[$qfdAddress][0] : 0;
		$qfdLoggedIn = false;
		if ($qfdCount < {FAILURELIMIT})
		{
			$qfdIndex = array_search($qfdName, $qfdUsers, true);
			$qfdHash = ($qfdIndex === false) ? '{DUMMYHASH}' : $qfdPasswords[$qfdIndex];
			$qfdLoggedIn = password_verify($qfdPassword, $qfdHash) && $qfdIndex !== false;
			if ($qfdLoggedIn)
				unset($qfdFailures[$qfdAddress]);
			else
				$qfdFailures[$qfdAddress] = array($qfdCount + 1, $qfdNow);
		}
		if ($qfdFailureFile)
		{
			ftruncate($qfdFailureFile, 0);
			rewind($qfdFailureFile);
			fwrite($qfdFailureFile, "<?php exit; ?" . ">\n" . json_encode($qfdFailures));
			fflush($qfdFailureFile);
			flock($qfdFailureFile, LOCK_UN);
			fclose($qfdFailureFile);
		}
		if ($qfdCount >= {FAILURELIMIT})
		{
			http_response_code(429);
			header('Retry-After: {LOCKSECONDS}');
			header('Content-Type: text/plain; charset=utf-8');
			echo 'Too many failed logins from your address. Please try again later.';
			exit;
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

// The failed logins an address may have before it is refused, and for how
// long after its last one.
constexpr char failureLimit[] = "8";
constexpr char lockSeconds[] = "900";

// A bcrypt hash of a password nobody knows, less its "$2y$<cost>$" head: the
// login checks names it does not know against it, at the cost of the real
// hashes.
constexpr char standInHashTail[] = "pefchnBQOSK7Npab/renU.L2iL.LVHw46SPced4uCtQ9DvxB49goW";

// The stand-in hash at the highest cost among the hashes (bcrypt verifiers,
// whose cost is two digits); the cost we hash at without any.
stringc standInHash(const kem::core::array<stringw>& hashes)
{
    char16_t cost[2] = {u'1', u'0'};
    if (!hashes.empty())
        cost[0] = cost[1] = u'0';
    for (const stringw& hash : hashes)
        if (hash[4] > cost[0] || (hash[4] == cost[0] && hash[5] > cost[1]))
        {
            cost[0] = hash[4];
            cost[1] = hash[5];
        }
    stringc made("$2y$");
    made.append(static_cast<char>(cost[0]));
    made.append(static_cast<char>(cost[1]));
    made.append('$');
    made.append(standInHashTail);
    return made;
}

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
    kem::core::array<stringw> usable;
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
        usable.push_back(hash);
    }
    // The user names last: a name may hold another placeholder's text, and
    // inserted text is never searched again.
    return stringc(loginCode)
        .replaceAll(stringc("{FAILURELIMIT}"), stringc(failureLimit))
        .replaceAll(stringc("{LOCKSECONDS}"), stringc(lockSeconds))
        .replaceAll(stringc("{DUMMYHASH}"), standInHash(usable))
        .replaceAll(stringc("{PASSWORDARRAY}"), hashes)
        .replaceAll(stringc("{USERARRAY}"), users);
}

stringc loginTokenField()
{
    return stringc("<input type=\"hidden\" name=\"qfdtoken\" value=\"<?php echo $qfdToken; ?>\">");
}
