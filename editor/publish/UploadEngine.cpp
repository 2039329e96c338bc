#include "publish/UploadEngine.h"

#include "core/files/IReadFile.h"
#include "core/files/MD5.h"
#include "core/text/UiTexts.h"
#include "core/files/kemFileSystem.h"
#include "core/text/kemUtf.h"
#include "core/platform/kemSystemFiles.h"
#include "model/output/IUploadSettingsStore.h"
#include "model/output/WebSitePublisher.h"
#include "publish/CurlGlobal.h"
#include "publish/CurlUploadTransport.h"
#include "publish/IUploadUi.h"

#include <curl/curl.h>

#include <filesystem>
#include <system_error>
#include <vector>

using kem::core::stringc;
using kem::core::stringw;

namespace kem::publish
{
namespace
{
constexpr u32 digestBlockSize = 102400;

// Fixed English, as the program has always said it; the upload's other
// messages come from the UI text table.
constexpr char16_t textCouldNotOpen[] = u"Could not open file for upload: ";

struct SSummaryRow
{
    // The text's variable, read when the summary is written (a language file
    // may have replaced the text).
    const char16_t* const* label;
    s32 SUploadPassSummary::*count;
};

constexpr SSummaryRow summaryRows[] = {
    {&texts::sPublishInternetSummaryUploaded, &SUploadPassSummary::uploaded},
    {&texts::sPublishInternetSummaryUnchanged, &SUploadPassSummary::unchanged},
    {&texts::sPublishInternetSummaryBig, &SUploadPassSummary::big},
    {&texts::sPublishInternetSummarySkipped, &SUploadPassSummary::skipped},
    {&texts::sPublishInternetSummaryFailed, &SUploadPassSummary::failed},
};

bool showWarning = true;

stringw fillIn(const char16_t* text, std::initializer_list<stringw> values)
{
    stringw result(text);
    char16_t placeholder[] = u"{1}";
    for (const stringw& value : values)
    {
        result.replaceAll(stringw(placeholder), value);
        ++placeholder[1];
    }
    return result;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Characters that stand for themselves in a URL path (RFC 3986's
// unreserved ones).
bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Appends text (UTF-8) percent-encoded to url. '/' and '\' stay as they are:
// in an address they part its folders (a file name never holds them). With
// keepTypedEscapes an escape already there ("%20") keeps its meaning, as in
// an address the user typed as a URL.
void appendPercentEncoded(stringc& url, const stringc& text, bool keepTypedEscapes)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    for (u32 i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool typedEscape =
            keepTypedEscapes && c == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2]);
        if (isUnreserved(c) || c == '/' || c == '\\' || typedEscape)
        {
            url.append(c);
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        url.append('%');
        url.append(hexDigits[byte >> 4]);
        url.append(hexDigits[byte & 0xf]);
    }
}

// Where the folder path of an address starts: its first '/' after
// "scheme://" (after nothing when no scheme is written), or its end when it
// names only a server.
template <typename T> u32 addressPathStart(const core::string<T>& address)
{
    const s32 scheme = address.find("://");
    const u32 hostStart = scheme < 0 ? 0 : static_cast<u32>(scheme) + 3;
    const s32 slash = address.findNext(T('/'), hostStart);
    return slash < 0 ? address.size() : static_cast<u32>(slash);
}

// The address as libcurl is to read it: scheme, user and server as typed,
// the folder path percent-encoded as UTF-8 like the files' paths, so that
// '#', '?' and blanks belong to a folder's name instead of ending the path
// or spoiling the URL.
stringc encodedAddress(const stringw& address)
{
    const stringc text = core::wideToUtf8(address);
    const u32 pathStart = addressPathStart(text);
    stringc url = text.subString(0, static_cast<s32>(pathStart));
    appendPercentEncoded(url, text.subString(static_cast<s32>(pathStart), static_cast<s32>(text.size() - pathStart)),
                         true);
    return url;
}

// The server's name for messages: the host part of the address, without any
// user name or password typed into it.
stringw hostOfAddress(const stringw& address)
{
    stringw host = address;
    CURLU* parsed = curl_url();
    char* part = nullptr;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, encodedAddress(address).c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK)
        host = core::utf8ToWide(stringc(part));
    curl_free(part);
    curl_url_cleanup(parsed);
    return host;
}

// Whether a file that cannot be opened as a stream (the streams stop at
// 2 GiB) is big enough to be skipped anyway.
bool isBigOnDisk(const stringw& path)
{
    stringc systemPath;
    if (!platform::toSystemPath(path, systemPath))
        return false;
    std::error_code error;
    const auto size = std::filesystem::file_size(systemPath.c_str(), error);
    return !error && size > static_cast<std::uintmax_t>(UploadEngine::bigFileLimit);
}

s32 progressValue(s32 index, s64 sent, s64 size)
{
    s32 percent = 0;
    if (size > 0)
        percent = static_cast<s32>(static_cast<float>(sent) * 100.0f / static_cast<float>(size));
    const s32 value = index * 100 + percent;
    return value < 1 ? 1 : value;
}

stringw progressMessage(s32 index, s32 count)
{
    stringw message(texts::sPublishInternetUploading);
    message += u" ";
    message += stringw(index + 1);
    message += u"/";
    message += stringw(count);
    return message;
}

// A path segment the server would take as a step out of the target folder,
// or no name at all.
bool isRefusedSegment(const stringw& segment)
{
    return segment.empty() || segment == u"." || segment == u"..";
}
} // namespace

UploadEngine::UploadEngine(WebSitePublisher* publisher, IUploadSettingsStore* store,
                           UploadTransportFactory transportFactory)
    : Publisher(publisher), Store(store), TransportFactory(std::move(transportFactory))
{
}

UploadEngine::~UploadEngine()
{
    if (IUploadUi* ui = uploadUiSlot.get())
        ui->endProgress();
}

void UploadEngine::setShowWarning(bool show)
{
    showWarning = show;
}

bool UploadEngine::getShowWarning()
{
    return showWarning;
}

bool UploadEngine::askUploadOptions()
{
    IUploadUi* ui = uploadUiSlot.get();
    if (!Store || !ui)
        return false;
    ui->endProgress();
    SUploadOptions options;
    options.address = Store->getUploadAddress();
    options.userName = Store->getUploadUserName();
    // After a failed pass the password typed for it is offered again, saved
    // or not.
    options.password = Password.empty() ? Store->getUploadPassword() : Password;
    options.savePassword = Store->getSaveUploadPassword();
    options.skipBigFiles = Store->getSkipBigFileUpload();
    options.skipOldFiles = Store->getSkipOldFileUpload();
    if (!ui->askUploadOptions(stringw(texts::sMenuPublishInternet), stringw(texts::sPublishInternetDescription),
                              options))
        return false;
    // Blanks around a pasted address are never part of the folder's name;
    // a blank inside it is.
    options.address.trim();
    Address = options.address;
    UserName = options.userName;
    Password = options.password;
    const stringw storedPassword = options.savePassword ? options.password : stringw();
    // The project is written to only where the user changed something: the
    // caller marks it modified by what run answers.
    if (options.address != Store->getUploadAddress() || options.userName != Store->getUploadUserName() ||
        storedPassword != Store->getUploadPassword() || options.savePassword != Store->getSaveUploadPassword() ||
        options.skipBigFiles != Store->getSkipBigFileUpload() || options.skipOldFiles != Store->getSkipOldFileUpload())
        ProjectChanged = true;
    Store->setUploadAddress(options.address);
    Store->setUploadUserName(options.userName);
    Store->setSaveUploadPassword(options.savePassword);
    Store->setSkipBigFileUpload(options.skipBigFiles);
    Store->setSkipOldFileUpload(options.skipOldFiles);
    Store->setUploadPassword(storedPassword);
    return true;
}

bool UploadEngine::run()
{
    IUploadUi* ui = uploadUiSlot.get();
    if (!ui || !Store)
        return ProjectChanged;
    if (!Publisher || Publisher->getPublishedFileCount() == 0)
    {
        ui->showMessage(stringw(texts::sPublishInternetNothingToUpload));
        return ProjectChanged;
    }
    if (!confirmUploadWarning())
        return ProjectChanged;
    while (uploadFiles())
        if (!askUploadOptions())
            break;
    return ProjectChanged;
}

bool UploadEngine::confirmUploadWarning()
{
    if (!showWarning)
        return true;
    IUploadUi* ui = uploadUiSlot.get();
    if (!ui)
        return false;
    bool dontShowAgain = false;
    if (!ui->confirmWarning(stringw(texts::sMenuPublish), stringw(texts::sPublishInternetOverwriteWarning),
                            stringw(texts::sDoNotDisplayThisAgainCheckbox), dontShowAgain))
        return false;
    if (dontShowAgain)
        showWarning = false;
    return true;
}

bool UploadEngine::uploadFiles()
{
    IUploadUi* ui = uploadUiSlot.get();
    if (!Publisher || !Store || !ui)
        return false;
    const s32 count = Publisher->getPublishedFileCount();
    ui->endProgress();
    ui->beginProgress(stringw(texts::sMenuPublishInternet), stringw(texts::sPublishInternetConnecting), count * 100);

    ensureCurlGlobalInit();
    std::unique_ptr<IUploadTransport> transport = makeTransport();
    ServerReply = stringc();
    ErrorText = stringw();
    Summary = SUploadPassSummary();
    const bool skipBig = Store->getSkipBigFileUpload();
    const bool skipOld = Store->getSkipOldFileUpload();
    const stringw location = uploadLocation(Address, UserName);
    // Digests under the empty location belong to no server (see
    // uploadLocation); an empty address fails at its first file anyway.
    const bool keepsDigests = !location.empty();
    bool declined = false;

    for (s32 i = 0; i < count && ErrorText.empty() && !declined; ++i)
    {
        const stringw relativePath = Publisher->getPublishedFileRelativePath(i);
        const stringw fullPath = Publisher->getPublishedFileFullPath(i);
        stringc url;
        if (!buildFileUrl(Address, relativePath, url))
        {
            ErrorText = stringw(texts::sPublishInternetPathRefused) + relativePath;
            ++Summary.failed;
            break;
        }
        RefPtr<io::IReadFile> file = RefPtr<io::IReadFile>::adopt(io::createReadFile(fullPath));
        if (!file)
        {
            if (skipBig && isBigOnDisk(fullPath))
            {
                ++Summary.big;
                continue;
            }
            ErrorText = textCouldNotOpen + relativePath;
            ++Summary.failed;
            break;
        }
        const s64 size = file->getSize();
        if (skipBig && size > bigFileLimit)
        {
            ++Summary.big;
            continue;
        }
        stringw digest;
        if (!computeFileMd5(file.get(), digest))
        {
            ErrorText = stringw(texts::sPublishInternetCouldNotRead) + relativePath;
            ++Summary.failed;
            break;
        }
        const stringw recorded = keepsDigests ? Store->getUploadedFileHash(location, relativePath) : stringw();
        if (skipOld && keepsDigests && digest == recorded)
        {
            ++Summary.unchanged;
            continue;
        }
        if (!transport)
        {
            ErrorText = stringw(texts::sPublishInternetNotStarted);
            ++Summary.failed;
            break;
        }
        switch (transferFile(*transport, i, count, relativePath, url, file.get(), size))
        {
        case EFileResult::Uploaded:
            if (keepsDigests && digest != recorded)
            {
                Store->setUploadedFileHash(location, relativePath, digest);
                ProjectChanged = true;
            }
            ++Summary.uploaded;
            break;
        case EFileResult::Skipped:
            ++Summary.skipped;
            break;
        case EFileResult::Failed:
            ++Summary.failed;
            break;
        case EFileResult::Declined:
            declined = true;
            break;
        }
    }
    // Closing the connections may still talk to the server (QUIT), so it
    // happens before the user is asked anything.
    transport.reset();
    ui->endProgress();

    if (!ErrorText.empty())
        return ui->ask(EUploadQuestion::Retry, retryQuestion());
    if (!declined)
        ui->showMessage(summaryText());
    return false;
}

UploadEngine::EFileResult UploadEngine::transferFile(IUploadTransport& transport, s32 index, s32 count,
                                                     const stringw& relativePath, const stringc& url,
                                                     io::IReadFile* file, s64 size)
{
    IUploadUi* ui = uploadUiSlot.get();
    const stringw message = progressMessage(index, count);
    const stringw location = uploadLocation(Address, UserName);

    SUploadRequest request;
    request.url = url;
    request.userName = core::wideToUtf8(UserName);
    request.password = core::wideToUtf8(Password);
    request.file = file;
    request.size = size;
    request.allowUnencryptedLogin = acceptedUnencryptedLogin(location);

    for (;;)
    {
        if (!file->seek(0))
        {
            ErrorText = stringw(texts::sPublishInternetCouldNotRead) + relativePath;
            return EFileResult::Failed;
        }
        std::unique_ptr<IUploadTransfer> transfer = transport.start(request);
        if (!transfer)
        {
            ErrorText = stringw(texts::sPublishInternetNotStarted);
            return EFileResult::Failed;
        }
        if (ui->updateProgress(progressValue(index, 0, size), message))
            return EFileResult::Skipped;

        ETransferState state;
        while ((state = transfer->poll()) == ETransferState::Running)
        {
            if (ui->updateProgress(progressValue(index, transfer->bytesSent(), size), message))
                return EFileResult::Skipped;
            transfer->waitForActivity(pollIntervalMs);
        }
        if (state == ETransferState::Done)
            return EFileResult::Uploaded;

        const SUploadFailure& failure = transfer->failure();
        switch (failure.kind)
        {
        case EUploadFailure::TlsUnavailable:
            if (request.allowUnencryptedLogin)
                break;
            // Asked before the login was sent; the file starts again with
            // the user's leave or not at all.
            if (!ui->ask(EUploadQuestion::UnencryptedLogin,
                         fillIn(texts::sPublishInternetUnencryptedLogin, {hostOfAddress(Address)})))
                return EFileResult::Declined;
            UnencryptedLoginAccepted.push_back(location);
            request.allowUnencryptedLogin = true;
            continue;
        case EUploadFailure::HostKeyNotTrusted:
            return EFileResult::Declined;
        case EUploadFailure::HostKeyChanged:
            ErrorText = fillIn(texts::sPublishInternetHostKeyChanged,
                               {hostOfAddress(Address), core::utf8ToWide(failure.knownHostsFile)});
            return EFileResult::Failed;
        case EUploadFailure::ReadError:
            ErrorText = stringw(texts::sPublishInternetCouldNotRead) + relativePath;
            return EFileResult::Failed;
        default:
            break;
        }
        ErrorText = core::utf8ToWide(failure.text);
        ServerReply = failure.serverReply;
        return EFileResult::Failed;
    }
}

bool UploadEngine::trustNewHostKey(const stringc& host, const stringc& keyType, const stringc& fingerprint)
{
    IUploadUi* ui = uploadUiSlot.get();
    if (!ui)
        return false;
    return ui->ask(EUploadQuestion::UnknownHostKey,
                   fillIn(texts::sPublishInternetUnknownHostKey,
                          {core::utf8ToWide(host), core::utf8ToWide(keyType), core::utf8ToWide(fingerprint)}));
}

std::unique_ptr<IUploadTransport> UploadEngine::makeTransport()
{
    if (TransportFactory)
        return TransportFactory(*this);
    IHostKeyTrust* trust = this;
    return std::make_unique<CurlUploadTransport>(SUploadTransportOptions(), trust);
}

bool UploadEngine::acceptedUnencryptedLogin(const stringw& location) const
{
    for (const stringw& accepted : UnencryptedLoginAccepted)
        if (accepted == location)
            return true;
    return false;
}

stringw UploadEngine::retryQuestion() const
{
    stringw message(texts::sPublishInternetErrorMessage);
    message += u"\n";
    message += ErrorText;
    if (!ServerReply.empty())
    {
        message += u"\n";
        message += core::utf8ToWide(ServerReply);
    }
    if (Summary.uploaded + Summary.unchanged + Summary.big + Summary.skipped > 0)
    {
        message += u"\n\n";
        message += texts::sPublishInternetSummaryBeforeError;
        for (const SSummaryRow& row : summaryRows)
            if (row.count != &SUploadPassSummary::failed)
            {
                message += u"\n";
                message += *row.label;
                message += stringw(Summary.*row.count);
            }
    }
    message += u"\n\n";
    message += texts::sPublishInternetErrorMessageRetry;
    return message;
}

stringw UploadEngine::summaryText() const
{
    stringw message(texts::sPublishInternetSummary);
    message += u"\n";
    for (const SSummaryRow& row : summaryRows)
    {
        message += u"\n";
        message += *row.label;
        message += stringw(Summary.*row.count);
    }
    return message;
}

bool UploadEngine::buildFileUrl(const stringw& address, const stringw& relativePath, stringc& url)
{
    url = stringc();
    if (relativePath.empty())
        return false;
    std::vector<stringw> segments;
    s32 start = 0;
    for (u32 i = 0; i <= relativePath.size(); ++i)
    {
        if (i < relativePath.size() && relativePath[i] == u'\\')
            return false;
        if (i == relativePath.size() || relativePath[i] == u'/')
        {
            segments.push_back(relativePath.subString(start, static_cast<s32>(i) - start));
            if (isRefusedSegment(segments.back()))
                return false;
            start = static_cast<s32>(i) + 1;
        }
    }
    if (address.empty())
        return true;

    url = encodedAddress(address);
    const char last = url.lastChar();
    if (last != '/' && last != '\\')
        url.append('/');
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        if (i > 0)
            url.append('/');
        appendPercentEncoded(url, core::wideToUtf8(segments[i]), false);
    }
    return true;
}

bool UploadEngine::computeFileMd5(io::IReadFile* file, stringw& digest)
{
    digest = stringw();
    if (!file || !file->seek(0))
        return false;
    const s64 size = file->getSize();
    std::vector<u8> block(digestBlockSize);
    core::MD5 md5;
    s64 total = 0;
    for (;;)
    {
        const s32 got = file->read(block.data(), digestBlockSize);
        if (got <= 0)
            break;
        md5.update(block.data(), static_cast<u32>(got));
        total += got;
    }
    const bool complete = total == size;
    file->seek(0);
    if (!complete)
        return false;
    md5.finalize();
    digest = stringw(md5.hexDigest());
    return true;
}

stringw UploadEngine::uploadLocation(const stringw& address, const stringw& userName)
{
    stringw location = address;
    while (!location.empty() && (location.lastChar() == u'/' || location.lastChar() == u'\\'))
        location = location.subString(0, static_cast<s32>(location.size()) - 1);
    // Earlier uploads took a '#' or '?' in the folder path for the end of the
    // path: every file went onto one server file, and its digest was still
    // recorded under the address. Written as they are sent now, those
    // characters give the folder a key of its own, so such digests never
    // count its files as unchanged.
    const u32 pathStart = addressPathStart(location);
    stringw path = location.subString(static_cast<s32>(pathStart), static_cast<s32>(location.size() - pathStart));
    path.replaceAll(u"#", u"%23");
    path.replaceAll(u"?", u"%3F");
    location = location.subString(0, static_cast<s32>(pathStart)) + path;
    if (!userName.empty())
    {
        location += u"\n";
        location += userName;
    }
    return location;
}
} // namespace kem::publish
