#include "xml/XmlArena.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tesvo::detail {

namespace {
// Blocks small enough that the heap keeps and reuses them from one document to the
// next (larger ones are mapped afresh each time, and every page of those faults in
// again), large enough that a block serves a few hundred elements.
constexpr size_t kSmallestBlock = 4 * 1024;
constexpr size_t kLargestBlock = 64 * 1024 - 64;
} // namespace

XmlArena::XmlArena(size_t expectedBytes)
    : nextBlockSize_(std::clamp(expectedBytes, kSmallestBlock, kLargestBlock)) {}

XmlArena::~XmlArena() {
    while (blocks_) {
        Block* previous = blocks_->previous;
        ::operator delete(blocks_);
        blocks_ = previous;
    }
}

void* XmlArena::AllocateInNewBlock(size_t size) {
    const size_t header = (sizeof(Block) + kAlignment - 1) & ~(kAlignment - 1);
    const size_t blockSize = std::max(nextBlockSize_, header + size);
    // The rest of the old block (smaller than this request) stays unused.
    auto* block = static_cast<Block*>(::operator new(blockSize));
    block->previous = blocks_;
    blocks_ = block;
    next_ = reinterpret_cast<char*>(block) + header;
    left_ = blockSize - header;
    nextBlockSize_ = std::min(nextBlockSize_ * 2, kLargestBlock);
    void* memory = next_;
    next_ += size;
    left_ -= size;
    return memory;
}

std::string_view XmlArena::Copy(std::string_view text) {
    if (text.empty())
        return {};
    // Texts need no alignment: they are taken from the end of the free space, so
    // that the objects in front keep theirs.
    if (text.size() > left_) {
        const size_t rounded = (text.size() + kAlignment - 1) & ~(kAlignment - 1);
        char* memory = static_cast<char*>(AllocateInNewBlock(rounded));
        std::memcpy(memory, text.data(), text.size());
        return {memory, text.size()};
    }
    left_ -= text.size();
    char* memory = next_ + left_;
    std::memcpy(memory, text.data(), text.size());
    return {memory, text.size()};
}

} // namespace tesvo::detail
