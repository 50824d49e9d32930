// Runs a fuzz target once on each file named on the command line (or on each
// file of a named folder), for the test suites that build without libFuzzer:
// the seed corpus and every regression input stay checked in every preset.
//
//   replay [-timeout=SECONDS] FILE_OR_FOLDER...
//
// -timeout is libFuzzer's limit per input, given the same value: an input that
// runs longer fails the replay, as it would fail the fuzzer, even when it
// would end in the end. A watchdog ends the process at the limit, so that a
// hang fails at once rather than at the test's own timeout.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Clock = std::chrono::steady_clock;

// Ends the process when one input runs past the limit.
class Watchdog {
public:
    explicit Watchdog(Clock::duration limit)
        : m_limit { limit }
        , m_thread { [this] { Watch(); } }
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard lock { m_mutex };
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    void Start(std::string name)
    {
        {
            const std::lock_guard lock { m_mutex };
            m_name = std::move(name);
            m_deadline = Clock::now() + m_limit;
            m_running = true;
        }
        m_changed.notify_all();
    }
    void Stop()
    {
        const std::lock_guard lock { m_mutex };
        m_running = false;
    }
    Clock::duration Limit() const { return m_limit; }

private:
    void Watch()
    {
        std::unique_lock lock { m_mutex };
        while (!m_done) {
            if (!m_running) {
                m_changed.wait(lock);
                continue;
            }
            if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_running
                && Clock::now() >= m_deadline) {
                std::fprintf(stderr, "%s ran longer than %.3g s, the fuzzer's limit per input\n", m_name.c_str(),
                    std::chrono::duration<double>(m_limit).count());
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    const Clock::duration m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_name;
    Clock::time_point m_deadline {};
    bool m_running { false };
    bool m_done { false };
    std::thread m_thread;
};

struct Slowest {
    double seconds { 0 };
    std::string name;
};

bool Replay(const std::filesystem::path& file, Watchdog* watchdog, Slowest& slowest)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
        return false;
    }
    // An exact-size heap copy, so that the sanitizers catch a read past the end.
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    const auto data = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    const auto started = Clock::now();
    if (watchdog != nullptr)
        watchdog->Start(file.string());
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
    if (watchdog != nullptr)
        watchdog->Stop();
    const auto took = Clock::now() - started;
    const double seconds = std::chrono::duration<double>(took).count();
    // The watchdog may not have woken yet for an input that ended just past the limit.
    if (watchdog != nullptr && took > watchdog->Limit()) {
        std::fprintf(stderr, "%s ran longer than %.3g s, the fuzzer's limit per input\n", file.string().c_str(),
            std::chrono::duration<double>(watchdog->Limit()).count());
        return false;
    }
    if (seconds > slowest.seconds)
        slowest = { seconds, file.filename().string() };
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr std::string_view kTimeout { "-timeout=" };
    std::unique_ptr<Watchdog> watchdog;
    std::vector<std::filesystem::path> paths;
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg { argv[k] };
        if (arg.substr(0, kTimeout.size()) == kTimeout) {
            const double seconds = std::atof(argv[k] + kTimeout.size());
            if (!(seconds > 0)) {
                std::fprintf(stderr, "%s: the limit is a number of seconds above 0\n", argv[k]);
                return 2;
            }
            watchdog = std::make_unique<Watchdog>(
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
        } else {
            paths.emplace_back(arg);
        }
    }
    int replayed = 0;
    Slowest slowest;
    for (const auto& path : paths) {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file() && entry.path().filename() != ".gitkeep")
                    files.push_back(entry.path());
            }
        } else {
            files.push_back(path);
        }
        for (const auto& file : files) {
            if (!Replay(file, watchdog.get(), slowest))
                return 1;
            ++replayed;
        }
    }
    std::printf("%d inputs replayed, the slowest %s in %.3f s\n", replayed, slowest.name.c_str(), slowest.seconds);
    return replayed > 0 ? 0 : 1;
}
