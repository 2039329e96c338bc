// A published site of several pages in several folders, served by a local
// static server and opened in headless Chromium: every page loads, every
// relative link, stylesheet and picture resolves (no 404 in the server's
// log), and the Nu HTML checker finds no error in any page.

#include "publish/PublishTestProject.h"
#include "model/PageTestSupport.h"
#include "support/ChildProcess.h"
#include "support/NuHtmlChecker.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace publishedsiteinbrowsertest
{
using kem::core::stringw;
using publishtest::SProject;
using publishtest::utf8;
using testpeer::ChildProcess;

namespace
{
// Absolute paths are used so that the tests can check with access() that the programs are there
// before starting them.
const char* const chromiumPath = "/usr/bin/chromium";
const char* const pythonPath = "/usr/bin/python3";

// The status of a GET of path from the server on 127.0.0.1:port; 0 when
// there was no answer.
int httpStatus(int port, const std::string& path)
{
    // Close-on-exec keeps this socket from leaking into a child process started while it is open.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int status = 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
    {
        // The path goes into the request line as it stands, so it has to be percent-encoded
        // already: a space would end it early.
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        // MSG_NOSIGNAL turns a connection closed by the server into a failed send; without it
        // SIGPIPE would kill the whole test program. A partial send counts as no answer.
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()))
        {
            std::string reply;
            char buffer[1024];
            ssize_t count = 0;
            // The status line may arrive in pieces, so reading goes on until its line end is
            // there. A closed connection (0) or an error (-1) ends the loop too, and the check
            // below then judges what has arrived.
            while (reply.find("\r\n") == std::string::npos && (count = ::recv(fd, buffer, sizeof(buffer), 0)) > 0)
                reply.append(buffer, static_cast<size_t>(count));
            // In "HTTP/1.0 200 OK" the code starts at offset 9 and ends at 12, so a longer reply
            // is sure to hold all three digits. atoi stops at the space after them.
            if (reply.rfind("HTTP/", 0) == 0 && reply.size() > 12)
                status = std::atoi(reply.c_str() + 9);
        }
    }
    ::close(fd);
    return status;
}

// "/a/b/../c.html" -> "/a/c.html".
std::string normalizedPath(const std::string& path)
{
    // Starting at 1 skips the leading slash. For "/a/b/../c.html" the parts grow to a, b, then
    // ".." drops b and c.html follows. An empty part in the middle ("//") is dropped, but one at
    // the very end is kept, so "/a/" keeps its closing slash and still names a folder.
    std::vector<std::string> parts;
    size_t start = 1;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..")
        {
            // A ".." above the root is ignored, as browsers do, so "/../x.html" gives "/x.html".
            if (!parts.empty())
                parts.pop_back();
        }
        else if (part != "." && !(part.empty() && end != path.size()))
            parts.push_back(part);
        start = end + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

// The server paths of every relative href and src of a page at pagePath.
std::vector<std::string> relativeReferences(const std::string& html, const std::string& pagePath)
{
    std::vector<std::string> references;
    // Only double-quoted values are matched. The raw string needs its own delimiter because the
    // pattern itself contains a parenthesis followed by a quote, which would end a plain one.
    const std::regex attribute(R"re((?:href|src)="([^"]*)")re");
    // The slash stays on: "/site/about/us.html" gives "/site/about/", ready to have a relative
    // value appended.
    const std::string folder = pagePath.substr(0, pagePath.rfind('/') + 1);
    for (std::sregex_iterator it(html.begin(), html.end(), attribute), end; it != end; ++it)
    {
        std::string value = (*it)[1].str();
        // A colon marks a value with a scheme, such as mailto: or https:, which this server can't
        // answer. A bare fragment stays on the same page and needs no request.
        if (value.empty() || value[0] == '#' || value.find(':') != std::string::npos)
            continue;
        // Fragment and query don't choose the file: "us.html#top" is asked for as "us.html". On
        // the page /site/about/team/people.html, "../../index.html" becomes "/site/index.html".
        value = value.substr(0, value.find_first_of("#?"));
        references.push_back(normalizedPath(value[0] == '/' ? value : folder + value));
    }
    return references;
}

// Path -> every status the server answered for it, from its log lines
// ("GET /site/index.html HTTP/1.1" 200 -).
std::map<std::string, std::set<int>> servedRequests(const std::string& log)
{
    // A path may be asked for several times with different answers, so a set collects them all
    // instead of the last one replacing the others.
    std::map<std::string, std::set<int>> served;
    const std::regex line(R"re("GET ([^ ]+) HTTP/[0-9.]+" ([0-9]{3}))re");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        served[(*it)[1].str()].insert(std::stoi((*it)[2].str()));
    return served;
}

// A site of three folder levels: a template with the navigation, pictures
// and a placeholder; plain and responsive pages using it and not; a file
// published with the site; a template and a mind map that are never pages.
Diagram* buildSite(SProject& p)
{
    const stringw photo = stringw((std::string(QF_TEST_DATA_DIR) + "/images/red-2x2.png").c_str());
    // Static, because the pages are given a pointer to it and live on after this function returns.
    static publishtest::SavingImage logo(2, 2, 0xFFFF0000);
    logo.fileName = photo;
    // The capitals and the space in this name, as in the page "Contact Us.html", make the run
    // choose a different published name, which the test checks.
    const stringw brochure = p.source("Brochure 2024.pdf", "%PDF-1.4\n%%EOF\n");

    WebFolder* about = p.addFolder(nullptr, u"About");
    WebFolder* team = p.addFolder(about, u"Team");
    WebFolder* news = p.addFolder(nullptr, u"News");
    WebFolder* year = p.addFolder(news, u"2024");

    // Links placed in this template appear on pages at the root, one folder down and two folders
    // down, so the same link has to be written differently for each page that uses it.
    auto* look = p.addPage<WebStylePage>(nullptr, u"Look");
    p.addPage<WebStylePage>(nullptr, u"Unused");
    p.addPage<WebMindMap>(nullptr, u"Ideas");
    Diagram* index = p.addPage(nullptr, u"Index.html");
    Diagram* us = p.addPage(about, u"Us.html");
    Diagram* people = p.addPage(team, u"People.html");
    Diagram* launch = p.addPage<WebResponsivePage>(year, u"Launch.html");
    Diagram* contact = p.addPage(nullptr, u"Contact Us.html");

    p.addPicture(look, &logo);
    SProject::addText(look, u"Home ", SProject::linkToPage(index));
    SProject::addText(look, u"About ", SProject::linkToPage(us));
    SProject::addText(look, u"People ", SProject::linkToPage(people));
    SProject::addText(look, u"Launch ", SProject::linkToPage(launch));
    SProject::addText(look, u"Contact ", SProject::linkToPage(contact));
    SProject::addText(look, u"Brochure", SProject::linkToFile(brochure));
    pagetest::add<pagetest::TestPlaceholder>(look);

    // The people page is left out on purpose of this list: it has a picture and a link of its own,
    // so a page two folders deep is also tried without a template.
    for (Diagram* page : {index, us, launch, contact})
        SProject::useTemplate(page, look);
    p.addPicture(index, &logo);
    SProject::addText(index, u"Welcome to the site.");
    SProject::addText(us, u"The team: ", SProject::linkToPage(people));
    p.addPicture(people, &logo);
    SProject::addText(people, u"Back home", SProject::linkToPage(index));
    SProject::addText(launch, u"Brochure", SProject::linkToFile(brochure));
    return index;
}
// The DOM Chromium makes of a published page opened as a file, after its
// scripts ran.
std::string domOf(SProject& p, const std::string& page)
{
    // The browser gets a home and a profile inside the project's folder, so it neither reads nor
    // changes those of the user running the test. An existing folder is no error here.
    std::filesystem::create_directories(p.folder.path("home"));
    // The resolver rule makes every host name but the local ones fail, so a page can't depend on
    // the network. The virtual time budget, in milliseconds, lets scripts and timers run before
    // --dump-dom prints the resulting document.
    ChildProcess browser({chromiumPath, "--headless", "--no-sandbox", "--disable-gpu",
                          "--disable-background-networking", "--disable-component-update", "--no-first-run",
                          "--disable-quic", "--disable-sync", "--hide-scrollbars", "--log-level=3",
                          "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1",
                          "--user-data-dir=" + p.folder.path("profile"), "--virtual-time-budget=5000", "--dump-dom",
                          "file://" + p.site(page)},
                         p.folder.path("chromium.log"), {{"HOME", p.folder.path("home")}});
    // The ASSERT macros can't be used in a function that returns a value, hence EXPECT and an
    // explicit return. The empty string then makes the caller's searches fail as well.
    EXPECT_TRUE(browser.started());
    if (!browser.started())
        return std::string();
    const std::string dom = browser.read(std::chrono::seconds(90));
    // On a bad exit status the browser's own log is printed, as the DOM alone would seldom tell
    // why.
    EXPECT_EQ(browser.wait(std::chrono::seconds(30)), 0) << filetest::readText(p.folder.path("chromium.log"));
    return dom;
}
} // namespace

// The site is published, opened once in the browser through the server, and its references are
// then requested one by one. Only after that is the server stopped and its log judged, and last
// the files on disk go to the checker. A missing program fails the test instead of skipping it.
TEST(PublishedSiteInBrowser, EveryPageLinkAndPictureResolvesAndEveryPagePassesTheChecker)
{
    ASSERT_EQ(::access(chromiumPath, X_OK), 0) << chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_EQ(::access(pythonPath, X_OK), 0) << pythonPath << " is missing";
    ASSERT_TRUE(std::filesystem::exists(htmlcheck::checkerPath()))
        << "the Nu HTML checker is missing at " << htmlcheck::checkerPath() << " (scripts/install-deps installs it)";

    // Declared before the child processes and so destroyed after them: their logs, the browser
    // profile and the served files all lie in its folder.
    SProject p;
    Diagram* index = buildSite(p);
    auto run = p.makeRun(index);
    // With external CSS each stylesheet is a file and a request of its own, which can be looked
    // for in the server's log below.
    run->setUseExternalCss(true);
    ASSERT_EQ(utf8(run->publish()), p.site("index.html"));
    ASSERT_TRUE(run->getReport().succeeded());

    // Every page of the run, as the server names it.
    std::vector<std::string> pages;
    std::vector<std::string> pageFiles;
    for (kem::s32 i = 0; i < run->getPublishedFileCount(); ++i)
    {
        const std::string relative = utf8(run->getPublishedFileRelativePath(i));
        // The length is tested first because size() - 5 is unsigned and would wrap around for a
        // shorter name.
        if (relative.size() > 5 && relative.substr(relative.size() - 5) == ".html")
        {
            // Both lists are filled together, so the same index means the same page in each: its
            // server path here, its file on disk there. The server's root is the project folder,
            // one level above the site, hence the "/site/" prefix.
            pages.push_back("/site/" + relative);
            pageFiles.push_back(p.site(relative));
        }
    }
    // Vectors compare in order, so this also fixes the order in which the run reports its pages,
    // and shows that neither the templates nor the mind map became one.
    EXPECT_EQ(pages,
              (std::vector<std::string>{"/site/about/team/people.html", "/site/about/us.html",
                                        "/site/news/2024/launch.html", "/site/index.html", "/site/contact_us.html"}));

    // One browser start: a frame for every page, so each loads with its
    // stylesheet and pictures.
    std::string frames = "<!DOCTYPE html>\n<html><head><title>all pages</title></head><body>\n";
    for (const std::string& page : pages)
        frames += "<iframe src=\"" + page + "\"></iframe>\n";
    // The frame page lies beside the site folder, not in it, so it is not among the published
    // files or the pages checked.
    filetest::writeText(p.folder.path("frames.html"), frames + "</body></html>\n");

    // Port 0 lets the system pick a free port, so tests running at the same time don't collide.
    // Unbuffered output (-u) is needed for the banner with that port to arrive at once.
    ChildProcess server(
        {pythonPath, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", p.folder.path()},
        p.folder.path("server.log"));
    ASSERT_TRUE(server.started());
    const std::string banner = server.read(std::chrono::seconds(10), [](const std::string& text)
                                           { return text.find(") ...") != std::string::npos; });
    // The match holds iterators into banner, which therefore has to be a named string that
    // outlives it.
    std::smatch port;
    ASSERT_TRUE(std::regex_search(banner, port, std::regex("port ([0-9]+)"))) << banner;
    const int serverPort = std::stoi(port[1].str());
    const std::string origin = "http://127.0.0.1:" + std::to_string(serverPort);

    std::filesystem::create_directories(p.folder.path("home"));
    ChildProcess browser({chromiumPath, "--headless", "--no-sandbox", "--disable-gpu",
                          "--disable-background-networking", "--disable-component-update", "--no-first-run",
                          "--disable-quic", "--disable-sync", "--hide-scrollbars", "--log-level=3",
                          "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1",
                          "--user-data-dir=" + p.folder.path("profile"), "--virtual-time-budget=5000", "--dump-dom",
                          origin + "/frames.html"},
                         p.folder.path("chromium.log"), {{"HOME", p.folder.path("home")}});
    ASSERT_TRUE(browser.started());
    // The printed DOM isn't used here. What counts is the requests the browser leaves in the
    // server's log, so it has to be done before that log is read.
    EXPECT_EQ(browser.wait(std::chrono::seconds(90)), 0) << filetest::readText(p.folder.path("chromium.log"));

    // Every relative reference of every page, asked of the same server.
    std::set<std::string> references;
    // The set merges what pages share, such as the template's navigation, so each path is
    // requested once.
    for (size_t i = 0; i < pages.size(); ++i)
        for (const std::string& reference : relativeReferences(filetest::readText(pageFiles[i]), pages[i]))
            references.insert(reference);
    // No answer at all gives 0 and fails here too.
    for (const std::string& reference : references)
        EXPECT_EQ(httpStatus(serverPort, reference), 200) << reference;
    // Stopped after the last request and before the log is read, so nothing is added to the log
    // while it is judged.
    server.stop();

    const std::map<std::string, std::set<int>> served = servedRequests(filetest::readText(p.folder.path("server.log")));
    // Browsers ask for /favicon.ico on their own; the site has none, so its 404 says nothing about
    // the pages.
    for (const auto& [path, statuses] : served)
    {
        // A picture asked for again may be answered "not modified".
        if (path != "/favicon.ico")
        {
            // The set is sorted, so its last element is the highest status: {200, 304} passes with
            // 304, {200, 404} fails with 404. It can't be empty, as an entry is made only together
            // with a status.
            EXPECT_LT(*statuses.rbegin(), 400) << path;
        }
    }
    for (const std::string& page : pages)
        EXPECT_TRUE(served.count(page)) << page << " was not loaded";
    // What the browser fetched for the pages: each stylesheet and the picture.
    for (const char* loaded :
         {"/site/index_html.css", "/site/about/team/people_html.css", "/site/qfd_images/red_2x2.png"})
        EXPECT_TRUE(served.count(loaded)) << loaded << " was not loaded";
    // The brochure is only linked, so loading the pages doesn't fetch it. Being among the
    // references means it was answered with 200 above.
    EXPECT_TRUE(references.count("/site/qfd_images/brochure_2024.pdf"));

    // The checker reads the files from disk, so it doesn't matter that the server is stopped.
    EXPECT_EQ(htmlcheck::runChecker(pageFiles), "");
}

// The same characters are put in body text, an attribute, a style rule and a script. The written
// file shows what was encoded, and a script that gathers the values in the browser shows how each
// of them is read.
TEST(PublishedSiteInBrowser, CharactersInStyleAndScriptReadAsWrittenWithTheUnicodeEncodingOn)
{
    ASSERT_EQ(::access(chromiumPath, X_OK), 0) << chromiumPath << " is missing: scripts/install-deps installs it";

    // Character references are decoded in the page's text and attributes,
    // but not inside a style or script element.
    SProject p;
    Diagram* page = p.addPage(nullptr, u"index.html");
    SProject::addText(page, u"Caf\u00e9 \U0001F600");
    // The rule matches nothing until the head script adds an element with this id. Its computed
    // content then tells how the browser read the string in the stylesheet.
    page->setExtraCss(u"\t\t#probe::before { content: \"\u00e9\U0001F600\"; }\n");
    // One piece of head code holds both kinds of place: the meta attribute has to be encoded, the
    // script after it left alone. Waiting for DOMContentLoaded is needed because document.body
    // doesn't exist yet when the head runs.
    page->setHeadCode(
        u"\t<meta name=\"description\" content=\"Men\u00fc\">\n"
        u"\t<script>\n"
        u"\tdocument.addEventListener('DOMContentLoaded', function () {\n"
        u"\t\tvar probe = document.createElement('div');\n"
        u"\t\tprobe.id = 'probe';\n"
        u"\t\tdocument.body.appendChild(probe);\n"
        u"\t\tvar out = document.createElement('pre');\n"
        u"\t\tout.id = 'out';\n"
        u"\t\tout.textContent = 'script:\u00fc\U0001F600 css:' + getComputedStyle(probe, '::before').content"
        u" + ' meta:' + document.querySelector('meta[name=description]').content;\n"
        u"\t\tdocument.body.appendChild(out);\n"
        u"\t});\n"
        u"\t</script>\n");
    auto run = p.makeRun(page);
    run->setEncodeUnicodeCharacters(true);
    ASSERT_EQ(utf8(run->publish()), p.site("index.html"));

    // Outside them the page stays pure ASCII as the encoding asks.
    const std::string html = filetest::readText(p.site("index.html"));
    // U+00FC is 252 in decimal.
    EXPECT_NE(html.find("content=\"Men&#252;\""), std::string::npos) << html;
    // U+00E9 is 233 and U+1F600 is 128512. The latter takes two UTF-16 units in the string but has
    // to become one reference, not one for each half.
    EXPECT_NE(html.find("Caf&#233; &#128512;"), std::string::npos) << html;

    const std::string dom = domOf(p, "index.html");
    // The dump also contains the script's source, but there the pieces are separate strings, so
    // only the text it produced can match. The quotes belong to the computed value of content.
    EXPECT_NE(dom.find("script:\u00fc\U0001F600 css:\"\u00e9\U0001F600\" meta:Men\u00fc"), std::string::npos) << dom;
    EXPECT_NE(dom.find("Caf\u00e9 \U0001F600"), std::string::npos) << dom;
}

// Each of the two code fields defines a variable in a script, and the head script joins both in
// the page, so a reference left undecoded in either would show in the DOM.
TEST(PublishedSiteInBrowser, CharactersInScriptsOfTheCodeBeforeThePageAndBeforeAnElementReadAsWritten)
{
    ASSERT_EQ(::access(chromiumPath, X_OK), 0) << chromiumPath << " is missing: scripts/install-deps installs it";

    // The author's code before the page and before an element is HTML of
    // their own, as the head code is.
    SProject p;
    Diagram* page = p.addPage(nullptr, u"index.html");
    SProject::addText(page, u"Caf\u00e9");
    page->setAdditionalHTMLCodeBeforeHeader(u"<script>var beforePage = \"\u00e9\U0001F600\";</script>\n");
    auto* box = new WebDocumentTextNode(page);
    // Gives up the creator's reference; the uses of box below rely on the page, its parent,
    // holding one.
    box->drop();
    box->insertText(stringw(u"In a box"), 0, nullptr);
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    // The current values are written out first, so that reading them back changes only the one
    // attribute set in between.
    box->serializeAttributes(attributes.get(), nullptr);
    attributes->setStringW("AdditionalHTMLCodeBefore",
                           u"<script>var beforeElement = \"\u00fc\";</script><p title=\"\u00fc\">M\u00fc</p>");
    box->deserializeAttributes(attributes.get(), nullptr);
    // The head comes before both scripts in the document, so their variables can be read only once
    // the whole page has been parsed.
    page->setHeadCode(u"\t<script>\n"
                      u"\tdocument.addEventListener('DOMContentLoaded', function () {\n"
                      u"\t\tvar out = document.createElement('pre');\n"
                      u"\t\tout.id = 'out';\n"
                      u"\t\tout.textContent = 'page:' + beforePage + ' element:' + beforeElement;\n"
                      u"\t\tdocument.body.appendChild(out);\n"
                      u"\t});\n"
                      u"\t</script>\n");
    auto run = p.makeRun(page);
    run->setEncodeUnicodeCharacters(true);
    ASSERT_EQ(utf8(run->publish()), p.site("index.html"));

    // Outside the scripts the author's code is encoded as the page is.
    const std::string html = filetest::readText(p.site("index.html"));
    // The attribute and the text of the paragraph are encoded although a script in the same piece
    // of code is not.
    EXPECT_NE(html.find("<p title=\"&#252;\">M&#252;</p>"), std::string::npos) << html;

    const std::string dom = domOf(p, "index.html");
    EXPECT_NE(dom.find("page:\u00e9\U0001F600 element:\u00fc"), std::string::npos) << dom;
    EXPECT_NE(dom.find("M\u00fc</p>"), std::string::npos) << dom;
}

} // namespace publishedsiteinbrowsertest
