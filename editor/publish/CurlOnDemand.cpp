// libcurl's functions as the program calls them, with the library loaded
// when the first of them is called rather than at the program's start.
//
// Linked as a dependency, libcurl brings some two dozen libraries of its own
// (TLS, Kerberos, LDAP, SSH, ...) whose loading and start-up code cost
// about a tenth of the program's start, for a library that only an upload
// or an update check (ten seconds after a start at the earliest) needs.
//
// Each function below stands for libcurl's function of the same name, with
// the same meaning; when the library cannot be loaded, each fails as
// libcurl itself fails (a null handle, CURLE_FAILED_INIT), with a reason
// text that names the missing library or function, and the upload or check
// reports it.

#include <curl/curl.h>

#include <cstdarg>
#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace
{
constexpr const char* libraryName = "libcurl.so.4";

struct SCurlFunctions
{
    bool loaded = false;
    // Why the library is not used, for libcurl's reason texts; empty once
    // it is loaded.
    std::string missingText;
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_strerror) multiStrerror = nullptr;
    decltype(&curl_share_init) shareInit = nullptr;
    decltype(&curl_share_cleanup) shareCleanup = nullptr;
    CURLSHcode (*shareSetopt)(CURLSH*, CURLSHoption, ...) = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
};

// One of the library's functions: its name there, and where its address
// goes with its own type.
struct SCurlSymbol
{
    const char* name;
    void (*keep)(SCurlFunctions& functions, void* address);
};

template <auto Member>
void keepAs(SCurlFunctions& functions, void* address)
{
    using Function = std::remove_reference_t<decltype(functions.*Member)>;
    functions.*Member = reinterpret_cast<Function>(address);
}

// Every function the program calls: the library is used only when it has
// them all.
constexpr SCurlSymbol curlSymbols[] = {
    {"curl_global_init", keepAs<&SCurlFunctions::globalInit>},
    {"curl_global_cleanup", keepAs<&SCurlFunctions::globalCleanup>},
    {"curl_easy_init", keepAs<&SCurlFunctions::easyInit>},
    {"curl_easy_cleanup", keepAs<&SCurlFunctions::easyCleanup>},
    {"curl_easy_setopt", keepAs<&SCurlFunctions::easySetopt>},
    {"curl_easy_getinfo", keepAs<&SCurlFunctions::easyGetinfo>},
    {"curl_easy_strerror", keepAs<&SCurlFunctions::easyStrerror>},
    {"curl_free", keepAs<&SCurlFunctions::free>},
    {"curl_multi_init", keepAs<&SCurlFunctions::multiInit>},
    {"curl_multi_cleanup", keepAs<&SCurlFunctions::multiCleanup>},
    {"curl_multi_add_handle", keepAs<&SCurlFunctions::multiAddHandle>},
    {"curl_multi_remove_handle", keepAs<&SCurlFunctions::multiRemoveHandle>},
    {"curl_multi_perform", keepAs<&SCurlFunctions::multiPerform>},
    {"curl_multi_poll", keepAs<&SCurlFunctions::multiPoll>},
    {"curl_multi_info_read", keepAs<&SCurlFunctions::multiInfoRead>},
    {"curl_multi_strerror", keepAs<&SCurlFunctions::multiStrerror>},
    {"curl_share_init", keepAs<&SCurlFunctions::shareInit>},
    {"curl_share_cleanup", keepAs<&SCurlFunctions::shareCleanup>},
    {"curl_share_setopt", keepAs<&SCurlFunctions::shareSetopt>},
    {"curl_url", keepAs<&SCurlFunctions::url>},
    {"curl_url_cleanup", keepAs<&SCurlFunctions::urlCleanup>},
    {"curl_url_get", keepAs<&SCurlFunctions::urlGet>},
    {"curl_url_set", keepAs<&SCurlFunctions::urlSet>},
};

SCurlFunctions loadCurl()
{
    SCurlFunctions f;
    // Kept for the program's run: libcurl is not made to be unloaded.
    void* library = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        // dlerror names the library and says why (not found, wrong machine).
        const char* reason = ::dlerror();
        f.missingText = std::string("libcurl could not be loaded: ") + (reason ? reason : libraryName);
        return f;
    }
    for (const SCurlSymbol& symbol : curlSymbols)
    {
        void* address = ::dlsym(library, symbol.name);
        if (!address)
        {
            // An older libcurl than the program was built for.
            f.missingText = std::string("libcurl (") + libraryName + ") could not be used: it has no " + symbol.name;
            return f;
        }
        symbol.keep(f, address);
    }
    f.loaded = true;
    return f;
}

// Loaded once, by whichever thread asks first.
const SCurlFunctions& curl()
{
    static const SCurlFunctions functions = loadCurl();
    return functions;
}

// An option's argument as libcurl reads it: the option's number tells its
// type (curl.h's CURLOPTTYPE_* bases).
template <typename Result, typename Handle, typename Option, typename Setopt>
Result forwardOption(Setopt setopt, Handle* handle, Option option, va_list arguments)
{
    const long number = static_cast<long>(option);
    if (number >= CURLOPTTYPE_OFF_T && number < CURLOPTTYPE_BLOB)
        return setopt(handle, option, va_arg(arguments, curl_off_t));
    if (number >= CURLOPTTYPE_OBJECTPOINT)
        return setopt(handle, option, va_arg(arguments, void*));
    return setopt(handle, option, va_arg(arguments, long));
}
} // namespace

// The names in parentheses: curl.h makes some of them type-checking macros.
extern "C" {

CURLcode(curl_global_init)(long flags)
{
    return curl().loaded ? curl().globalInit(flags) : CURLE_FAILED_INIT;
}

void(curl_global_cleanup)(void)
{
    if (curl().loaded)
        curl().globalCleanup();
}

CURL*(curl_easy_init)(void)
{
    return curl().loaded ? curl().easyInit() : nullptr;
}

void(curl_easy_cleanup)(CURL* handle)
{
    if (curl().loaded)
        curl().easyCleanup(handle);
}

CURLcode(curl_easy_setopt)(CURL* handle, CURLoption option, ...)
{
    if (!curl().loaded)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    const CURLcode result = forwardOption<CURLcode>(curl().easySetopt, handle, option, arguments);
    va_end(arguments);
    return result;
}

CURLcode(curl_easy_getinfo)(CURL* handle, CURLINFO info, ...)
{
    if (!curl().loaded)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    // Every kind of information is returned through a pointer.
    void* out = va_arg(arguments, void*);
    va_end(arguments);
    return curl().easyGetinfo(handle, info, out);
}

const char*(curl_easy_strerror)(CURLcode code)
{
    return curl().loaded ? curl().easyStrerror(code) : curl().missingText.c_str();
}

void(curl_free)(void* pointer)
{
    if (curl().loaded)
        curl().free(pointer);
}

CURLM*(curl_multi_init)(void)
{
    return curl().loaded ? curl().multiInit() : nullptr;
}

CURLMcode(curl_multi_cleanup)(CURLM* multi)
{
    return curl().loaded ? curl().multiCleanup(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_add_handle)(CURLM* multi, CURL* handle)
{
    return curl().loaded ? curl().multiAddHandle(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_remove_handle)(CURLM* multi, CURL* handle)
{
    return curl().loaded ? curl().multiRemoveHandle(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_perform)(CURLM* multi, int* running)
{
    return curl().loaded ? curl().multiPerform(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode(curl_multi_poll)(CURLM* multi, struct curl_waitfd extra[], unsigned int extraCount, int timeout,
                           int* ready)
{
    return curl().loaded ? curl().multiPoll(multi, extra, extraCount, timeout, ready) : CURLM_INTERNAL_ERROR;
}

CURLMsg*(curl_multi_info_read)(CURLM* multi, int* left)
{
    return curl().loaded ? curl().multiInfoRead(multi, left) : nullptr;
}

const char*(curl_multi_strerror)(CURLMcode code)
{
    return curl().loaded ? curl().multiStrerror(code) : curl().missingText.c_str();
}

CURLSH*(curl_share_init)(void)
{
    return curl().loaded ? curl().shareInit() : nullptr;
}

CURLSHcode(curl_share_cleanup)(CURLSH* share)
{
    return curl().loaded ? curl().shareCleanup(share) : CURLSHE_NOT_BUILT_IN;
}

CURLSHcode(curl_share_setopt)(CURLSH* share, CURLSHoption option, ...)
{
    if (!curl().loaded)
        return CURLSHE_NOT_BUILT_IN;
    va_list arguments;
    va_start(arguments, option);
    // CURLSHOPT_SHARE and _UNSHARE take a number, the rest pointers.
    const CURLSHcode result = option == CURLSHOPT_SHARE || option == CURLSHOPT_UNSHARE
                                  ? curl().shareSetopt(share, option, va_arg(arguments, int))
                                  : curl().shareSetopt(share, option, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

CURLU*(curl_url)(void)
{
    return curl().loaded ? curl().url() : nullptr;
}

void(curl_url_cleanup)(CURLU* handle)
{
    if (curl().loaded)
        curl().urlCleanup(handle);
}

CURLUcode(curl_url_get)(CURLU* handle, CURLUPart what, char** part, unsigned int flags)
{
    return curl().loaded ? curl().urlGet(handle, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode(curl_url_set)(CURLU* handle, CURLUPart what, const char* part, unsigned int flags)
{
    return curl().loaded ? curl().urlSet(handle, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}
} // extern "C"
