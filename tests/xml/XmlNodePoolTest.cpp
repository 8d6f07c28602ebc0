/*
 * Checks detail::AllocateNode and detail::ReleaseNode directly: many blocks of assorted sizes must
 * be aligned, distinct and non-overlapping, and each is released with the size it was asked for. A
 * second test builds a document on one thread, destroys it on the test thread and then builds a
 * larger one, so nodes freed after another thread's use are taken again here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "xml/Xml.h"
#include "xml/XmlNodePool.h"

namespace tesvo {
namespace {

TEST(XmlNodePool, NodesAreDistinctAlignedAndWritable) {
    std::vector<std::pair<void*, size_t>> nodes;
    std::set<uintptr_t> addresses;
    for (size_t i = 0; i < 20000; ++i) {
        // i % 40 runs from 0 to 39, giving sizes from 8 to 320 bytes in steps of 8.
        const size_t size = 8 + (i % 40) * 8; // up to 320 bytes: pooled and not
        void* node = detail::AllocateNode(size);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(node) % alignof(void*), 0u);
        // Each block is filled with the low byte of its index, checked below at its first and last
        // byte.
        std::memset(node, static_cast<int>(i & 0xFF), size);
        addresses.insert(reinterpret_cast<uintptr_t>(node));
        nodes.push_back({node, size});
    }
    EXPECT_EQ(addresses.size(), nodes.size());
    // Each node still holds what was written into it: no two overlap.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(nodes[i].first);
        EXPECT_EQ(bytes[0], i & 0xFF);
        EXPECT_EQ(bytes[nodes[i].second - 1], i & 0xFF);
    }
    // Every block is released with the same size it was allocated with.
    for (const auto& [node, size] : nodes)
        detail::ReleaseNode(node, size);
}

TEST(XmlNodePool, TreesMayBeBuiltOnOneThreadAndDestroyedOnAnother) {
    std::unique_ptr<XmlDocument> document;
    std::thread builder([&] {
        document = std::make_unique<XmlDocument>("", XmlDocument::FromText);
        for (int i = 0; i < 1000; ++i)
            document->GetRoot()->AddChildFromText("<u n=\"" + std::to_string(i) + "\"/>");
    });
    builder.join();
    // An empty text still yields a root, which starts with no children, so the 1000 added are all
    // there are and child 999 holds "999".
    ASSERT_EQ(document->GetRoot()->ChildCount(), 1000u);
    EXPECT_EQ(document->GetRoot()->Child(999)->FindAttribute("n")->GetValue(), "999");
    document.reset();
    // The freed nodes are used again here without harm.
    XmlDocument again("", XmlDocument::FromText);
    for (int i = 0; i < 2000; ++i)
        again.GetRoot()->AddChildFromText("<y n=\"" + std::to_string(i) + "\"/>");
    EXPECT_EQ(again.GetRoot()->Child(1999)->FindAttribute("n")->GetInt(), 1999);
}

} // namespace
} // namespace tesvo
