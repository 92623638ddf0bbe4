// Named threads: the name the kernel keeps, cut to its 15 characters, and
// the body run with its arguments as std::thread would run it.

#include "platform/thread/named_thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace crest::thread {
namespace {

TEST(NamedThread, TheThreadCarriesItsNameCutToFifteenCharacters) {
    struct Case {
        std::string given;
        std::string kept;
    } cases[] = {
        {"net", "net"},
        {"exactly-15-char", "exactly-15-char"},
        {"sixteen-chars-xx", "sixteen-chars-x"},
        {"", ThisThreadName()},  // no name: the starter's, inherited
    };
    for (const Case& c : cases) {
        std::string seen = "unset";
        std::thread t = StartNamed(c.given, [&seen] { seen = ThisThreadName(); });
        t.join();
        EXPECT_EQ(seen, c.kept) << c.given;
    }
}

TEST(NamedThread, RunsAMemberFunctionAndMovesItsArguments) {
    struct Worker {
        int sum = 0;
        void Add(std::unique_ptr<int> a, int b) { sum = *a + b; }
    } worker;
    std::thread t = StartNamed("adder", &Worker::Add, &worker, std::make_unique<int>(40), 2);
    t.join();
    EXPECT_EQ(worker.sum, 42);
}

TEST(NamedThread, NamesTheCallingThread) {
    std::string seen;
    std::thread t([&seen] {
        NameThisThread("a-pthread-of-some-library");
        seen = ThisThreadName();
    });
    t.join();
    EXPECT_EQ(seen, "a-pthread-of-so");
}

}  // namespace
}  // namespace crest::thread
