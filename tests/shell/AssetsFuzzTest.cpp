// The designer-data loader over mutated copies of the shipped files: every
// mutation either loads or fails with one message naming the file; none
// crashes. STRATUM_FUZZ_CASES sets how many (scripts/fuzz runs many more).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "shell/GameAssets.h"

namespace stratum {
namespace {

// Feeds GameAssets::Load randomly damaged designer data and accepts either a load or an error that
// names the damaged file. The test keeps the original text of each JSON file in memory, writes a
// mutated one into a scratch copy, loads the whole folder and puts the original back. Reading and
// writing are binary, so bytes such as 0xff pass through unchanged. All random choices come from
// one seeded generator.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Makes one edit of five kinds: a byte overwritten, a stretch erased, a fragment inserted, a digit
// replaced or a stretch repeated. The result may be no JSON at all, which is wanted.
std::string Mutate(std::string text, std::mt19937& random) {
    static const std::vector<std::string> fragments{
        "1e400", "-1", "0", "18446744073709551616", "null", "\"\"", "[]", "{}", "true", "\"x\":1,",
        std::string(100, '['), std::string(70000, '['), "\xff", "\"\\ud800\"", "2147483648", "-0.0", "NaN"};
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    // Has to come before the switch: with a size of 0, pick would compute 0 - 1, which wraps to
    // the largest size.
    if (text.empty()) return fragments[pick(fragments.size())];
    switch (pick(5)) {
        case 0: text[pick(text.size())] = static_cast<char>(pick(256)); break;
        // Erasing up to 64 characters near the end is fine, because erase stops at the end of the
        // text.
        case 1: text.erase(pick(text.size()), pick(64) + 1); break;
        // The extra 1 lets the fragment also land after the last character.
        case 2: text.insert(pick(text.size() + 1), fragments[pick(fragments.size())]); break;
        case 3: {
            // A number swapped for something else: the commonest designer slip.
            const std::size_t at = text.find_first_of("0123456789", pick(text.size()));
            // Replaces one digit, not the whole number: "null" over the 8 of 180 gives 1null0.
            // When no digit follows the random start, the text stays as it was.
            if (at != std::string::npos) text.replace(at, 1, fragments[pick(fragments.size())]);
            break;
        }
        default: {
            const std::size_t at = pick(text.size());
            text.insert(at, text.substr(at, pick(256)));
            break;
        }
    }
    return text;
}

TEST(AssetsFuzzTest, MutatedDesignerDataLoadsOrNamesTheFile) {
    const char* env = std::getenv("STRATUM_FUZZ_CASES");
    // Runs a quarter of the number asked for, plus one: 1000 gives 251. Text that is no number
    // counts as 0 and still gives one case.
    const long cases = env ? std::atol(env) / 4 + 1 : 60;
    const char* seedEnv = std::getenv("STRATUM_FUZZ_SEED");
    const unsigned seed = seedEnv ? static_cast<unsigned>(std::atol(seedEnv)) : 1223u;
    std::mt19937 random(seed);

    test::AssetsCopy copy("fuzz");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(copy.Path()))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    ASSERT_FALSE(files.empty());
    std::vector<std::string> originals;
    for (const auto& file : files) originals.push_back(ReadText(file));

    int failures = 0;
    for (long i = 0; i < cases; ++i) {
        const std::size_t which = random() % files.size();
        std::string text = originals[which];
        // One to three edits are stacked on the same text, so a later one may hit what an earlier
        // one inserted.
        for (int m = 1 + static_cast<int>(random() % 3); m > 0; --m) text = Mutate(std::move(text), random);
        WriteText(files[which], text);
        const auto loaded = GameAssets::Load(copy.Path());
        if (!loaded) {
            ++failures;
            const std::string message = loaded.Error().Message();
            EXPECT_NE(message.find(files[which].filename().string()), std::string::npos)
                << "case " << i << " (seed " << seed << "): " << message;
        }
        // Restoring the file keeps one damaged file per case, which is why the message can be
        // required to name exactly that file.
        WriteText(files[which], originals[which]);
    }
    // Guards against a run where each mutation loads, in which the check on the message would
    // never have run.
    EXPECT_GT(failures, 0) << "the mutations reach the checks";
}

}  // namespace
}  // namespace stratum
