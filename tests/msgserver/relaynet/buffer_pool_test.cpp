// The pool the server's frames and receive buffers come from: buffers come
// back to their size class when the last reference goes, serve the next
// request of that class, and Trim gives them all back.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "relaynet/buffer_pool.h"

namespace relaynet {
namespace {

TEST(BufferPool, SizesFallIntoClassesAndTheLargestAreNotKept) {
    struct Case {
        std::size_t size;
        std::size_t capacity;
        bool kept;
    };
    const Case cases[] = {
        {0, 64, true},         {1, 64, true},
        {64, 64, true},        {65, 128, true},
        {1000, 1024, true},    {16384, 16384, true},
        {16385, 32768, true},  {65536, 65536, true},
        {65537, 65537, false}, {2u << 20, 2u << 20, false},
    };
    for (const Case& c : cases) {
        BufferPool pool;
        const Buffer* first = nullptr;
        {
            BufferRef buffer = pool.Get(c.size);
            EXPECT_EQ(buffer->size(), c.size);
            EXPECT_EQ(buffer->capacity(), c.capacity) << c.size;
            first = &*buffer;
        }
        EXPECT_EQ(pool.kept_bytes(), c.kept ? c.capacity : 0u) << c.size;
        if (c.kept) {
            EXPECT_EQ(&*pool.Get(c.size), first) << "the kept one serves again";
        }
    }
}

TEST(BufferPool, ABufferSharedByManyComesBackOnceTheLastLetsGo) {
    BufferPool pool;
    BufferRef frame = pool.Copy("a frame for every client");
    std::vector<BufferRef> queues(50, frame);
    frame.reset();
    EXPECT_EQ(pool.kept_bytes(), 0u);
    // The workers let go in any order, on their own threads.
    std::vector<std::thread> workers;
    for (auto& queue : queues) workers.emplace_back([&queue] { queue.reset(); });
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(pool.kept_bytes(), 64u);
    EXPECT_EQ(pool.Copy("again")->view(), "again");
}

TEST(BufferPool, TrimGivesBackEveryKeptBuffer) {
    BufferPool pool;
    {
        std::vector<BufferRef> live;
        for (std::size_t size = 100; size < 70000; size *= 3) live.push_back(pool.Get(size));
        BufferRef apart = BufferRef::Copy(std::string(100000, 'x'));
        EXPECT_EQ(apart->view(), std::string(100000, 'x'));
    }
    EXPECT_GT(pool.kept_bytes(), 0u);
    pool.Trim();
    EXPECT_EQ(pool.kept_bytes(), 0u);
    BufferRef held = pool.Get(300);
    pool.Trim();  // a buffer still in use stays good
    std::fill_n(held->data(), held->size(), 'y');
    EXPECT_EQ(held->view(), std::string(300, 'y'));
}

}  // namespace
}  // namespace relaynet
