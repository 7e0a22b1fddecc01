#pragma once
#include <vector>

namespace engine {

class Ref;

// Holds the references given up by autorelease() until the end of the frame.
class AutoreleasePool {
  public:
    static AutoreleasePool& current();
    void add(Ref* object);
    // Releases everything added so far, including objects added while draining.
    void clear();
    std::size_t size() const { return _objects.size(); }
    bool contains(const Ref* object) const;

  private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

} // namespace engine
