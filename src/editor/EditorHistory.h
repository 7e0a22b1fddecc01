#pragma once
// Undo and redo for the block editor. Every change is one step holding the block's records
// before and after it, so undoing gives back exactly the records the block had, whatever the
// kinds do with their points. Oldest steps are forgotten beyond the limit.
#include "game/BlockFormat.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

using BlockRecords = std::vector<BlockRecord>;

bool sameRecords(const BlockRecords& a, const BlockRecords& b);

class EditorHistory {
  public:
    static constexpr std::size_t kDefaultLimit = 500;
    explicit EditorHistory(std::size_t limit = kDefaultLimit) : limit(limit) {}

    // A step from `before` to `after`, named for the log ("place rect"); nothing when they are
    // the same. Drops the steps that could be redone.
    void record(const std::string& what, BlockRecords before, BlockRecords after);
    // The records to go back to, or null when there is nothing to undo.
    const BlockRecords* undo();
    // The records to go forward to, or null when there is nothing to redo.
    const BlockRecords* redo();
    // What the next undo / redo would change; "" when there is none.
    std::string undoName() const;
    std::string redoName() const;
    std::size_t undoCount() const { return done; }
    std::size_t redoCount() const { return steps.size() - done; }
    void clear();

  private:
    struct Step {
        std::string what;
        BlockRecords before, after;
    };
    std::deque<Step> steps;
    std::size_t done = 0; // steps[0 .. done) are applied
    std::size_t limit;
};
