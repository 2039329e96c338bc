// Replays saved inputs through a fuzz target without libFuzzer, so the
// sanitized test build checks every seed and every input that once failed
// with any compiler, in milliseconds. Arguments are files or folders (a
// missing folder has no inputs yet).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{
bool replay(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<char> content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An exactly sized heap copy, as libFuzzer hands it over, so a read past
    // the end is caught; never a null pointer, even when empty.
    const std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[content.size()]);
    std::copy(content.begin(), content.end(), data.get());
    // Named before it runs: a crash is reported by the sanitizer and the last
    // name printed is the input that caused it.
    std::printf("replaying %s\n", file.c_str());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(data.get(), content.size());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path path(argv[i]);
        std::error_code error;
        if (!std::filesystem::is_directory(path, error))
        {
            if (!std::filesystem::exists(path, error))
                continue;
            if (!replay(path))
                return 1;
            ++count;
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        {
            if (it->is_regular_file() && it->path().filename().c_str()[0] != '.')
                files.push_back(it->path());
        }
        if (error)
        {
            std::fprintf(stderr, "cannot list %s: %s\n", path.c_str(), error.message().c_str());
            return 1;
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
        {
            if (!replay(file))
                return 1;
            ++count;
        }
    }
    std::printf("%zu inputs replayed without a fault\n", count);
    return 0;
}
