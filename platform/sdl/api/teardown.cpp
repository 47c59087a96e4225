// The teardown list of teardown.h.
#include "platform/sdl/api/teardown.h"

#include <vector>

namespace sdl {
namespace {

// What undoes each part started, in the order they started.
std::vector<void (*)()> undos;

}  // namespace

void OnTeardown(void (*undo)()) {
    undos.push_back(undo);
}

void TearDown() {
    while (!undos.empty()) {
        void (*undo)() = undos.back();
        undos.pop_back();
        undo();
    }
}

}  // namespace sdl
