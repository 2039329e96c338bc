/*
 * Checks the bcrypt verifiers made for page logins and the PHP text generated for the guard and
 * the login page. The generators get small user lists, and their output is compared as bytes,
 * either whole or by searching for the statements that matter; no PHP runs here. Names and hashes
 * go in as two parallel lists, so entries at the same index belong together. One constant verifier
 * keeps the expected text fixed, since a fresh one differs on each call.
 */
#include "model/page/PageLoginCode.h"

#include "model/platform/PasswordHash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pagelogincodetest
{
using kem::core::array;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
std::string text(const stringc& code)
{
    return std::string(code.c_str(), code.size());
}

array<stringw> list(std::initializer_list<const char16_t*> items)
{
    array<stringw> out;
    for (const char16_t* item : items)
        out.push_back(stringw(item));
    return out;
}

// A fixed verifier of "secret" (cost 10) so the texts are the same every run.
constexpr char16_t secretHash[] = u"$2y$10$tbFe523xq5zq3QC2L/UHGu2JxtOlacXpPwm2UQO7l1HGzdemTuI8G";
} // namespace

TEST(PasswordHash, VerifiersAreSaltedBcryptOfCostTen)
{
    const stringw first = makePasswordHash(u"s\u00E9cret");
    const stringw second = makePasswordHash(u"s\u00E9cret");
    ASSERT_TRUE(isPasswordHash(first));
    EXPECT_TRUE(first.startsWith(u"$2y$10$"));
    // Fresh salt every time: equal passwords give different verifiers.
    EXPECT_NE(first, second);
}

TEST(PasswordHash, APasswordMatchesOnlyItsOwnVerifier)
{
    EXPECT_TRUE(passwordMatchesHash(u"secret", secretHash));
    EXPECT_FALSE(passwordMatchesHash(u"Secret", secretHash));
    // Clear text in the place of a verifier must fail even when it equals the password, or a list
    // holding plain passwords would let people in.
    EXPECT_FALSE(passwordMatchesHash(u"secret", u"secret"));
    EXPECT_TRUE(passwordMatchesHash(u"s\u00E9cret", makePasswordHash(u"s\u00E9cret")));
}

// The cases vary the variant letter, the cost, the length and the alphabet. Costs 04 and 15 pass
// while 03 and 16 fail, so the accepted range runs from 4 to 15. A verifier has 60 characters, 7
// of prefix and 53 of salt and checksum; the row ending in ndW has 59, and the one ending in nd'm
// has 60 but holds an apostrophe, which is not in bcrypt's alphabet.
TEST(PasswordHash, RecognisesOnlyTheBcryptForm)
{
    const struct
    {
        const char16_t* text;
        bool hash;
    } cases[] = {
        {secretHash, true},
        {u"$2b$12$0ZeJ/oVx8J0S4M6SRw1uYO0ZK/PGbMaxyv5D1iw0hV.4VqWz5ndWm", true},
        {u"$2x$10$0ZeJ/oVx8J0S4M6SRw1uYO0ZK/PGbMaxyv5D1iw0hV.4VqWz5ndWm", false},
        // Costs bcrypt refuses, or that would hold every login for ages.
        {u"$2y$03$0ZeJ/oVx8J0S4M6SRw1uYO0ZK/PGbMaxyv5D1iw0hV.4VqWz5ndWm", false},
        {u"$2y$04$0ZeJ/oVx8J0S4M6SRw1uYO0ZK/PGbMaxyv5D1iw0hV.4VqWz5ndWm", true},
        {u"$2y$15$0ZeJ/oVx8J0S4M6SRw1uYO0ZK/PGbMaxyv5D1iw0hV.4VqWz5ndWm", true},
        {u"$2y$16$0ZeJ/oVx8J0S4M6SRw1uYO0ZK/PGbMaxyv5D1iw0hV.4VqWz5ndWm", false},
        {u"$2y$31$0ZeJ/oVx8J0S4M6SRw1uYO0ZK/PGbMaxyv5D1iw0hV.4VqWz5ndWm", false},
        {u"$2y$10$0ZeJ/oVx8J0S4M6SRw1uYO0ZK/PGbMaxyv5D1iw0hV.4VqWz5ndW", false},
        {u"$2y$10$0ZeJ/oVx8J0S4M6SRw1uYO0ZK/PGbMaxyv5D1iw0hV.4VqWz5nd'm", false},
        {u"secret", false},
        {u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPasswordHash(stringw(c.text)), c.hash) << stringc(stringw(c.text)).c_str();
}

// Inside single quotes PHP gives a meaning only to the backslash and the quote, so just these two
// get a backslash in front. The two characters \' therefore become four between the outer quotes.
TEST(PageLoginCode, SingleQuotedLiteralsEscapeBackslashAndQuoteAndStayUtf8)
{
    const struct
    {
        const char16_t* text;
        const char* literal;
    } cases[] = {
        {u"anna", "'anna'"},   {u"o'brien", "'o\\'brien'"},         {u"back\\slash", "'back\\\\slash'"},
        {u"\\'", "'\\\\\\''"}, {u"J\u00FCrgen", "'J\xC3\xBCrgen'"}, {u"", "''"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(phpSingleQuotedLiteral(stringw(c.text))), c.literal);
}

// The whole text is compared, trailing tabs included. Its order matters to PHP: the session
// settings and name must be set before session_start, and exit must follow the Location header, or
// the protected page would still be sent.
TEST(PageLoginCode, GuardRemembersTheRequestAndSendsToTheLoginPage)
{
    EXPECT_EQ(text(makeLoginGuardCode(u"../login.php")), "<?php\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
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
                                                         "\t\theader('Location: ../login.php');\t\t\t\t\n"
                                                         "\t\texit;\t\t\t\t\t\t\t\t\t\t\t\n"
                                                         "\t}\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                                                         " ?>");
    EXPECT_NE(text(makeLoginGuardCode(u"it's.php")).find("header('Location: it\\'s.php');"), std::string::npos);
}

TEST(PageLoginCode, LoginListsNamedUsersWithUsableHashesInOrder)
{
    array<stringw> leftOut;
    // By index: anna is kept, the empty name is skipped without being reported, o'brien is kept,
    // nohash goes to leftOut because its second entry is no verifier, and the last name is kept.
    // Both PHP arrays must shrink together, or a name would meet the hash of another user.
    const std::string code =
        text(makeLoginCode(list({u"anna", u"", u"o'brien", u"nohash", u"J\u00FCrgen"}),
                           list({secretHash, secretHash, secretHash, u"secret", secretHash}), &leftOut));
    const std::string hash = stringc(stringw(secretHash)).c_str();
    EXPECT_NE(code.find("$qfdUsers = array('anna', 'o\\'brien', 'J\xC3\xBCrgen');"), std::string::npos);
    EXPECT_NE(code.find("$qfdPasswords = array('" + hash + "', '" + hash + "', '" + hash + "');"), std::string::npos);
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_EQ(leftOut[0], stringw(u"nohash"));
    // The password "secret" never appears, not even of the user left out.
    EXPECT_EQ(code.find("'secret'"), std::string::npos);
    EXPECT_EQ(code.rfind("<?php", 0), 0u);
}

TEST(PageLoginCode, LoginKeepsOneSessionAndChecksEverythingItIsSent)
{
    const std::string code = text(makeLoginCode(list({u"a"}), list({secretHash}), nullptr));
    // Pieces that span a newline tie exit to the line right after the header or echo, so that
    // nothing more of the page runs.
    const char* required[] = {
        "session_name('zazevedazavar');",
        "is_string($_POST['name'])",
        "is_string($_POST['password'])",
        "is_string($_SESSION['targetpage'])",
        "ini_set('session.cookie_httponly', '1');",
        "ini_set('session.cookie_samesite', 'Lax');",
        "hash_equals($qfdToken, $qfdPostedToken)",
        "$qfdIndex = array_search($qfdName, $qfdUsers, true);",
        "password_verify($qfdPassword, $qfdHash) && $qfdIndex !== false",
        "http_response_code(429);",
        "header('Location: ' . $qfdSelf . '?msg=wrongpassword');\n\t\t\texit;",
        "session_regenerate_id(true);",
        "header('Location: ' . $qfdTarget);\n\t\t\texit;",
        "echo 'logged in.';\n\t\texit;",
    };
    for (const char* piece : required)
        EXPECT_NE(code.find(piece), std::string::npos) << piece;
    for (const char* placeholder : {"{USERARRAY}", "{PASSWORDARRAY}", "{DUMMYHASH}", "{FAILURELIMIT}", "{LOCKSECONDS}"})
        EXPECT_EQ(code.find(placeholder), std::string::npos) << placeholder;
}

// A name no login has is checked against a stand-in hash of the highest cost
// the logins' hashes have, so that it takes as long as a wrong password.
TEST(PageLoginCode, UnknownNamesAreCheckedAtTheCostOfTheLogins)
{
    // Drops the 7 characters $2y$10$ and keeps salt and checksum, so that each case can put its
    // own cost in front.
    const std::string tail = std::string(stringc(stringw(secretHash)).c_str()).substr(7);
    const struct
    {
        std::vector<std::string> hashes;
        const char* standIn;
    } cases[] = {
        {{}, "'$2y$10$"},
        {{"$2y$10$" + tail}, "'$2y$10$"},
        {{"$2y$08$" + tail, "$2y$12$" + tail, "$2b$11$" + tail}, "'$2y$12$"},
        {{"$2y$04$" + tail}, "'$2y$04$"},
    };
    for (const auto& c : cases)
    {
        array<stringw> names;
        array<stringw> hashes;
        for (const std::string& hash : c.hashes)
        {
            names.push_back(stringw(u"user"));
            hashes.push_back(stringw(hash.c_str()));
        }
        const std::string code = text(makeLoginCode(names, hashes, nullptr));
        const size_t at = code.find("$qfdHash = ($qfdIndex === false) ? ");
        ASSERT_NE(at, std::string::npos);
        // The text searched for is 35 characters long, so this reads what follows the question
        // mark: the opening quote and the 7 characters of the prefix.
        EXPECT_EQ(code.substr(at + 35, 8), c.standIn) << c.hashes.size();
    }
}

// Filling in one placeholder after another over the whole text would put the hash list into this
// name, so inserted text must not be searched again.
TEST(PageLoginCode, PlaceholderTextInAUserNameStaysText)
{
    const std::string code = text(makeLoginCode(list({u"{PASSWORDARRAY}"}), list({secretHash}), nullptr));
    EXPECT_NE(code.find("$qfdUsers = array('{PASSWORDARRAY}');"), std::string::npos);
}

TEST(PageLoginCode, WithoutUsersTheListsAreEmpty)
{
    array<stringw> leftOut;
    const std::string code = text(makeLoginCode(array<stringw>(), array<stringw>(), &leftOut));
    EXPECT_NE(code.find("$qfdUsers = array();"), std::string::npos);
    EXPECT_NE(code.find("$qfdPasswords = array();"), std::string::npos);
    EXPECT_TRUE(leftOut.empty());
}

} // namespace pagelogincodetest
