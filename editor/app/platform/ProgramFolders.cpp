#include "app/platform/ProgramFolders.h"

#include "core/FileHelpers.h"

namespace kem::app
{
kem::core::stringw templatesFolder()
{
    return kem::core::getProgramDataFolder("templates");
}
} // namespace kem::app
