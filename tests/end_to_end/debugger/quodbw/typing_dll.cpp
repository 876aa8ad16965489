// A key-injection DLL. It types one command as it starts, and another from a thread of its own once the file "go"
// exists. When it is told to stop it makes the file "stopped".
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <thread>

#include <unistd.h>

namespace {

using PutKey = void (*)(std::uint16_t key);

std::atomic<bool> stopping;
std::thread typist;

void type(PutKey put_key, std::string_view text)
{
    for (const char character : text)
        put_key(character);
}

void type_when_told(PutKey put_key)
{
    while (!stopping) {
        if (access("go", F_OK) == 0)
            return type(put_key, "quit\r");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

extern "C" void _VLDNCOMINITTRGPUTKEY(PutKey put_key)
{
    if (put_key) {
        type(put_key, "? 1111*3\r");
        typist = std::thread(type_when_told, put_key);
        return;
    }
    stopping = true;
    typist.join();
    if (std::FILE* file = std::fopen("stopped", "w"))
        std::fclose(file);
}
