// Input tapes: what reads writes back as text that reads to the same events.
#include "FuzzSupport.h"

#include "platform/InputTape.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<platform::InputTape> tape =
        platform::InputTape::parse(fuzzsupport::bytesAsString(data, size), &error);
    if (!tape) return 0;
    std::optional<platform::InputTape> again = platform::InputTape::parse(tape->toText("fuzz"), &error);
    if (!again || again->events != tape->events) std::abort();
    (void)tape->seed();
    return 0;
}
