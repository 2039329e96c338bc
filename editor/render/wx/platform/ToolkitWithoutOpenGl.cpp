/*
 * Holds a process-wide environment variable for a scope, remembering whether it was absent so that
 * the destructor undoes only its own change.
 */
#include "render/wx/platform/ToolkitWithoutOpenGl.h"

#include <cstdlib>

namespace kem::render
{
namespace
{
constexpr const char* glVariable = "GDK_GL";
} // namespace

// An empty value still counts as set and stays.
ToolkitWithoutOpenGl::ToolkitWithoutOpenGl() : SetHere(std::getenv(glVariable) == nullptr)
{
    if (SetHere)
        ::setenv(glVariable, "disable", 1);
}

ToolkitWithoutOpenGl::~ToolkitWithoutOpenGl()
{
    if (SetHere)
        ::unsetenv(glVariable);
}
} // namespace kem::render
