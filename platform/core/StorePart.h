#pragma once
// What the engine asks of the saved values (platform/store), which defines it.

namespace roket {

class Store;

// Commits the frame's changes; true when nothing is left pending.
bool commitFrameChanges(Store& store);

}  // namespace roket
