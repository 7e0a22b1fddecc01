#pragma once
// Pictures decoded on worker threads while the main thread goes on building the scene. A
// window's start-up spends much of its time decoding PNGs one after another; spread over
// the spare cores they cost the first frame far less. SDL surfaces may be made on any
// thread; textures are still uploaded on the main thread when first drawn.
#include <functional>

struct SDL_Surface;

namespace engine::backgrounddecode {

using Decode = std::function<SDL_Surface*()>;

// Queues `decode` for a worker and returns what gives its surface (the caller owns it):
// that waits for a worker that has begun, or decodes on the spot if none has, so asking
// never waits behind the queue. Asked for twice, it gives null the second time. A result
// never asked for is freed. Without worker threads (one core, or a build without threads)
// it decodes here and now, as if there were no queue.
Decode start(Decode decode);

// Decodes everything still queued, on this thread and the workers, and waits until none is
// left: a frame calls it first, so no picture is decoded later than the frame after the one
// that asked for it, and none in the middle of play.
void finishAll();

// Queued or running decodes, and the number of workers, for tests.
int pending();
int workers();

} // namespace engine::backgrounddecode
