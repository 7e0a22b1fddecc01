// korvo-tool: developer commands for inspecting and preparing the game's files.
#include "Commands.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MemoryCheckpoint.h"

#include <cstdio>
#include <cstring>

namespace korvotool {
namespace {

// Declared ahead of its body because the table below stores its address, while the body itself
// loops over that table.
int runHelp(const Args& args);

// Both dispatch and the help listing read this table, so a new row is enough to make a command
// runnable and listed. Keep names unique: main stops at the first match, and a second row with the
// same name would be listed but never run.
const Command kCommands[] = {
    {"help", "help", "list the commands", runHelp},
    {"plist", "plist FILE [--xml]", "print a property list as JSON (or as XML again)", runPlist},
    {"strings", "strings FILE", "print a localisation table as the game reads it (JSON)", runStrings},
    {"contact-sheet", "contact-sheet [RESROOT] OUT.png [--hd] [--filter PREFIX]",
     "compose every picture of res/ipad (or res/ipadhd) into one labelled grid", runContactSheet},
    {"atlas", "atlas FILE", "print the pages and regions of a text atlas (JSON)", runAtlas},
    {"skeleton", "skeleton JSON ATLAS", "print the bones, slots and animations of a skeleton (JSON)",
     runSkeleton},
    {"spritesheet", "spritesheet FILE", "print the frames of a sprite-sheet property list (JSON)",
     runSpritesheet},
    {"autopilot", "autopilot --level L [--res-dir D] [--out TAPE] RULE...",
     "play a level by rules (R:X:Y, L:X:Y on the ground; r/l in the air) and write the taps as a tape",
     runAutopilot},
    {"replay", "replay (--level L TAPE... | --all [--tapes DIR]) [--res-dir D] [--level-file F]",
     "play levels from tapes in one process and print each result line and the total speed", runReplay},
    {"levels", "levels [--check] [--doc MD] [--maps DIR] [--level L]... [--tapes DIR] [--jobs N]",
     "measure every level with its tapes (height, par, tap windows, difficulty); write docs/levels.md",
     runLevels},
    {"solve",
     "solve LEVEL [--diamonds N] [--out TAPE] [--time-limit S] [--jobs J] [--fork-depth N] [--asleep N] "
     "[--keep-mb M] [--no-snapshots] [--res-dir D] [--level-file F]",
     "search taps that finish the level with N diamonds (default 3) and write them as a tape", runSolve},
    {"difficulty",
     "difficulty TAPE [--level L] [--jobs J] [--reach F] [--show N] [--res-dir D] [--level-file F]",
     "the frames each tap of the tape could move by with the same ending; the narrowest; one score",
     runDifficulty},
    {"lint", "lint [LEVEL...] [--tapes DIR] [--time-limit S] [--jobs J] [--res-dir D] [--level-file F]",
     "check levels: one hero and finish, three diamonds, all reachable, inside the walls, no tap under 3 "
     "frames",
     runLint},
    {"runs", "runs [--data-dir D] [--export LEVEL --out TAPE]",
     "list the best runs kept in the game's data folder (time, diamonds), or write one out as a tape",
     runRuns},
};

int runHelp(const Args&) {
    std::printf("usage: korvo-tool <command> [arguments]\n\ncommands:\n");
    for (const Command& c : kCommands) {
        // The width of 40 pads short usages but does not cut long ones, so a usage like that of
        // solve pushes its summary further right.
        std::printf("  %-40s %s\n", c.usage, c.summary);
    }
    // Asking for help counts as success; main ignores this value and returns 2 when it prints the
    // same list because no command was given.
    return 0;
}

} // namespace
} // namespace korvotool

int main(int argc, char** argv) {
    using namespace korvotool;
    // The solver tries taps from snapshots of the play state, which need this before the game
    // allocates anything.
    engine::MemoryCheckpoint::prepare();
    // argc counts the program name too, so below 2 there is no command, and the lookup further
    // down can rely on argv[1].
    if (argc < 2) {
        runHelp({});
        return 2;
    }
    // Skips the program and command names: "korvo-tool plist a.plist --xml" has argc 4 and passes
    // on "a.plist" and "--xml". With a command alone, both ends of the range meet and the list is
    // empty.
    Args args(argv + 2, argv + argc);
    for (const Command& c : kCommands) {
        // The whole name must match, including case; prefixes are not accepted.
        if (std::strcmp(c.name, argv[1]) == 0) {
            // The status is held rather than returned at once, so that the pool can be cleared
            // after the command ends.
            const int status = c.run(args);
            // Commands run no frames, so what they autoreleased is let go here.
            engine::AutoreleasePool::current().clear();
            return status;
        }
    }
    std::fprintf(stderr, "korvo-tool: unknown command '%s' (try 'korvo-tool help')\n", argv[1]);
    return 2;
}
