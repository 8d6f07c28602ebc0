#pragma once
// The memory of one document's tree: large blocks handed out in order and all given
// back at once when the document goes. Nothing is freed piece by piece: a removed or
// changed part keeps its place until the document is destroyed.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tesvo {
struct XmlAttributeTexts;
}

namespace tesvo::detail {

class XmlArena {
public:
    // `expectedBytes`: roughly how much the tree will take, to size the first block.
    explicit XmlArena(size_t expectedBytes);
    ~XmlArena();
    XmlArena(const XmlArena&) = delete;
    XmlArena& operator=(const XmlArena&) = delete;

    // Memory aligned for any of the tree's objects.
    void* Allocate(size_t size) {
        size = (size + kAlignment - 1) & ~(kAlignment - 1);
        if (size > left_)
            return AllocateInNewBlock(size);
        void* memory = next_;
        next_ += size;
        left_ -= size;
        return memory;
    }
    // A copy of `text` in the arena.
    std::string_view Copy(std::string_view text);

    // Parts that live outside the arena (an element or attribute built by a caller and
    // given to the tree, mixed content) must be destroyed one by one when the document
    // goes; without any, the document just lets its arena go.
    void NoteOutsidePart() { hasOutsideParts_ = true; }
    bool HasOutsideParts() const { return hasOutsideParts_; }

private:
    static constexpr size_t kAlignment = alignof(void*) > 8 ? alignof(void*) : 8;
    struct Block {
        Block* previous;
    };
    void* AllocateInNewBlock(size_t size);

    Block* blocks_ = nullptr;
    char* next_ = nullptr;
    size_t left_ = 0;
    size_t nextBlockSize_;
    bool hasOutsideParts_ = false;
};

// An attribute's texts in a block of their own: in `arena` when given, else on the heap
// (then the attribute frees it). nullptr when both are empty.
XmlAttributeTexts* NewAttributeTexts(XmlArena* arena, std::string_view name,
                                     std::string_view value);

} // namespace tesvo::detail
