// A fuzz target that takes as long as its input says (a decimal number of
// milliseconds), to show that the replay holds every input to its limit.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::this_thread::sleep_for(std::chrono::milliseconds { std::stoll("0" + text) });
    return 0;
}
