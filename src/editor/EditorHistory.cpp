/*
 * Keeps all steps in one list split by a count: those before it are applied, those after it can be
 * redone. Undo and redo just move the split and return records, which the caller must put on the
 * block.
 */
#include "editor/EditorHistory.h"

bool sameRecords(const BlockRecords& a, const BlockRecords& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].p1 != b[i].p1 || a[i].p2 != b[i].p2) return false;
    return true;
}

void EditorHistory::record(const std::string& what, BlockRecords before, BlockRecords after) {
    if (sameRecords(before, after)) return;
    // Cuts off the undone steps: with 5 steps and 3 applied, two go and the new one becomes the
    // fourth.
    steps.resize(done);
    steps.push_back({what, std::move(before), std::move(after)});
    if (steps.size() > limit) steps.pop_front();
    done = steps.size();
}

// The result points into the stored step, so use it before the next record or clear.
const BlockRecords* EditorHistory::undo() {
    if (done == 0) return nullptr;
    return &steps[--done].before;
}

const BlockRecords* EditorHistory::redo() {
    if (done == steps.size()) return nullptr;
    return &steps[done++].after;
}

std::string EditorHistory::undoName() const {
    return done ? steps[done - 1].what : "";
}

std::string EditorHistory::redoName() const {
    return done < steps.size() ? steps[done].what : "";
}

void EditorHistory::clear() {
    steps.clear();
    done = 0;
}
