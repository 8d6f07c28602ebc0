#include "xml/XmlNodePool.h"

#include <atomic>
#include <new>

namespace tesvo::detail {

#if defined(__SANITIZE_ADDRESS__)
#define TESVO_PLAIN_NODE_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESVO_PLAIN_NODE_ALLOCATION 1
#endif
#endif

#ifdef TESVO_PLAIN_NODE_ALLOCATION

// With the address sanitizer every object is its own allocation, so that a pointer
// kept past its object's end is caught.
void* AllocateNode(size_t size) {
    return ::operator new(size);
}
void ReleaseNode(void* node, size_t) noexcept {
    ::operator delete(node);
}

#else

namespace {

constexpr size_t kGranule = 8;
constexpr size_t kLargestPooled = 256;
constexpr size_t kClasses = kLargestPooled / kGranule + 1;
constexpr size_t kChunkBytes = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

struct Chunk {
    Chunk* next;
};

// One per thread. Pools are linked from a global list and never destroyed, so their
// blocks stay reachable (and valid for objects that outlive the thread).
struct Pool {
    FreeNode* free[kClasses] = {};
    Chunk* chunks = nullptr;
    char* fresh = nullptr; // unused space at the end of the newest chunk
    size_t freshLeft = 0;
    Pool* nextPool = nullptr;
};

std::atomic<Pool*> allPools{nullptr};

Pool& ThisThreadsPool() {
    thread_local Pool* pool = [] {
        Pool* created = new Pool;
        created->nextPool = allPools.load(std::memory_order_relaxed);
        while (!allPools.compare_exchange_weak(created->nextPool, created))
            ;
        return created;
    }();
    return *pool;
}

size_t RoundedSize(size_t size) {
    return (size + kGranule - 1) / kGranule * kGranule;
}

} // namespace

void* AllocateNode(size_t size) {
    const size_t rounded = RoundedSize(size);
    if (rounded > kLargestPooled)
        return ::operator new(size);
    Pool& pool = ThisThreadsPool();
    FreeNode*& free = pool.free[rounded / kGranule];
    if (free) {
        FreeNode* node = free;
        free = node->next;
        return node;
    }
    if (pool.freshLeft < rounded) {
        // The rest of the old chunk (smaller than one object) is left unused.
        char* block = static_cast<char*>(::operator new(kChunkBytes));
        Chunk* chunk = reinterpret_cast<Chunk*>(block);
        chunk->next = pool.chunks;
        pool.chunks = chunk;
        pool.fresh = block + alignof(std::max_align_t);
        pool.freshLeft = kChunkBytes - alignof(std::max_align_t);
    }
    void* node = pool.fresh;
    pool.fresh += rounded;
    pool.freshLeft -= rounded;
    return node;
}

void ReleaseNode(void* node, size_t size) noexcept {
    if (!node)
        return;
    const size_t rounded = RoundedSize(size);
    if (rounded > kLargestPooled) {
        ::operator delete(node);
        return;
    }
    Pool& pool = ThisThreadsPool();
    FreeNode* freed = static_cast<FreeNode*>(node);
    freed->next = pool.free[rounded / kGranule];
    pool.free[rounded / kGranule] = freed;
}

#endif

} // namespace tesvo::detail
