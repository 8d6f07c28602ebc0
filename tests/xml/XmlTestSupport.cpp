/*
 * Measures and renders element trees for the tests. Written renders a subtree through WriteElement
 * from indent level 0, TreeDepth walks the tree with an explicit stack, and ElementCount recurses
 * over Children.
 */
#include "xml/XmlTestSupport.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tesvo::test {

std::string Written(const XmlElement& element) {
    std::string out;
    WriteElement(out, element, 0);
    return out;
}

unsigned TreeDepth(const XmlElement& element) {
    unsigned deepest = 0;
    // The stack holds each element with its depth, so deep chains cost heap, not call stack.
    std::vector<std::pair<const XmlElement*, unsigned>> pending{{&element, 0}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const XmlElement* child : current->Children())
            pending.push_back({child, depth + 1});
    }
    return deepest;
}

size_t ElementCount(const XmlElement& element) {
    size_t count = 1;
    for (const XmlElement* child : element.Children())
        count += ElementCount(*child);
    return count;
}

} // namespace tesvo::test
