#include "app/commands/CommandState.h"

#include "app/commands/CommandIds.h"
#include "app/commands/CommandTable.h"

SCommandState commandStateFor(int id, const SCommandStateSnapshot& snapshot)
{
    if (id < cmdid::firstMain || id > cmdid::lastMain)
        return {};
    if (const SCommand* command = findCommand(id))
        return command->state(id, snapshot);
    // Every id of the range without a rule of its own.
    return {true, {}};
}
