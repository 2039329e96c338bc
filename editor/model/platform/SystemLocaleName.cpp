#include "model/platform/SystemLocaleName.h"

#include <cstdlib>
#include <initializer_list>

const char* systemLocaleName()
{
    // The order in which POSIX resolves the messages category. The process
    // locale itself is not asked: the toolkit may not have set it yet.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return nullptr;
}
