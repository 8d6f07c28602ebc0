#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "base/Text.h"
#include "xml/Xml.h"
#include "xml/XmlNodePool.h"

namespace tesvo {

namespace {

std::string StoredForm(std::string_view text, bool raw) {
    return raw ? std::string(text) : Escape(text);
}

detail::StoredPair StoredPairOf(std::string_view name, std::string_view value, bool raw) {
    if (raw)
        return detail::StoredPair(name, value);
    return detail::StoredPair(Escape(name), Escape(value));
}

// Attribute names never end in blanks: "n  " and "n" are the same attribute.
std::string_view WithoutTrailingSpaces(std::string_view name) {
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

std::string Readable(std::string_view stored, bool raw) {
    return raw ? std::string(stored) : Unescape(stored);
}

unsigned char AsciiLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

int CompareIgnoringAsciiCase(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = AsciiLower(static_cast<unsigned char>(a[i]));
        const unsigned char y = AsciiLower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

using ElementList = std::vector<std::unique_ptr<XmlElement>>;

// Quicksort of list[low, high) that terminates and stays in bounds whatever the
// comparison answers: the pivot is set aside before partitioning, so both parts are
// always strictly smaller than the range, and every scan is bounded by the range.
// Equal elements gather around the pivot, so many equal keys cost no extra passes.
void QuickSort(ElementList& list, size_t low, size_t high, const XmlElement::Comparison& compare) {
    while (high - low > 1) {
        std::swap(list[low], list[low + (high - low) / 2]);
        const XmlElement* pivot = list[low].get();
        // [low + 1, less): before the pivot; [less, next): equal; [greater, high): after.
        size_t less = low + 1;
        size_t next = low + 1;
        size_t greater = high;
        while (next < greater) {
            const int order = compare(list[next].get(), pivot);
            if (order < 0)
                std::swap(list[less++], list[next++]);
            else if (order > 0)
                std::swap(list[next], list[--greater]);
            else
                ++next;
        }
        std::swap(list[low], list[less - 1]);
        const size_t beforeEnd = less - 1; // [low, beforeEnd) sorts before the pivot
        // Recurse into the smaller part and loop on the larger, so the stack stays shallow.
        if (beforeEnd - low < high - greater) {
            QuickSort(list, low, beforeEnd, compare);
            low = greater;
        } else {
            QuickSort(list, greater, high, compare);
            high = beforeEnd;
        }
    }
}

} // namespace

XmlVersion GetXmlVersion() {
    return {1, 99, "30-01-2011"};
}

// ---------------------------------------------------------------------------------------------
// Shared name and value blocks

namespace detail {

StoredPair::StoredPair(std::string_view first, std::string_view second) {
    if (first.empty() && second.empty())
        return;
    constexpr size_t kLargest = UINT32_MAX;
    if (first.size() > kLargest || second.size() > kLargest - first.size())
        throw std::length_error("XML text too long");
    void* memory = AllocateNode(sizeof(StoredPairBlock) + first.size() + second.size());
    block_ = new (memory) StoredPairBlock{
        {1}, static_cast<uint32_t>(first.size()), static_cast<uint32_t>(second.size())};
    char* chars = reinterpret_cast<char*>(block_ + 1);
    if (!first.empty())
        std::memcpy(chars, first.data(), first.size());
    if (!second.empty())
        std::memcpy(chars + first.size(), second.data(), second.size());
}

StoredPair::StoredPair(const StoredPair& other) noexcept : block_(other.block_) {
    if (block_)
        block_->holders.fetch_add(1, std::memory_order_relaxed);
}

StoredPair& StoredPair::operator=(const StoredPair& other) noexcept {
    if (other.block_)
        other.block_->holders.fetch_add(1, std::memory_order_relaxed);
    Release();
    block_ = other.block_;
    return *this;
}

StoredPair& StoredPair::operator=(StoredPair&& other) noexcept {
    if (this != &other) {
        Release();
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

StoredPair::~StoredPair() {
    Release();
}

void StoredPair::Release() noexcept {
    if (!block_)
        return;
    if (block_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const size_t size = sizeof(StoredPairBlock) + block_->firstSize + block_->secondSize;
        block_->~StoredPairBlock();
        ReleaseNode(block_, size);
    }
    block_ = nullptr;
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// XmlAttribute

XmlAttribute::XmlAttribute(std::string_view name, std::string_view value, bool raw)
    : text_(StoredPairOf(WithoutTrailingSpaces(name), value, raw)) {}

void* XmlAttribute::operator new(size_t size) {
    return detail::AllocateNode(size);
}

void XmlAttribute::operator delete(void* object, size_t size) noexcept {
    detail::ReleaseNode(object, size);
}

std::string XmlAttribute::GetName(bool raw) const {
    return Readable(StoredName(), raw);
}

std::string XmlAttribute::GetValue(bool raw) const {
    return Readable(StoredValue(), raw);
}

void XmlAttribute::SetName(std::string_view name, bool raw) {
    // The new pair is complete before the old one goes: `name` may point into it.
    text_ = detail::StoredPair(StoredForm(WithoutTrailingSpaces(name), raw), StoredValue());
}

void XmlAttribute::SetValue(std::string_view text, bool raw) {
    text_ = detail::StoredPair(StoredName(), StoredForm(text, raw));
}

int32_t XmlAttribute::GetInt() const {
    const std::string_view value = StoredValue();
    if (value.find('&') == std::string_view::npos)
        return ParseInt32(value);
    return ParseInt32(Unescape(value));
}

std::string XmlText::GetText(bool raw) const {
    return Readable(text_, raw);
}

// ---------------------------------------------------------------------------------------------
// XmlElement

XmlElement::XmlElement(XmlElement* parent, std::string_view text, bool literalName)
    : parent_(parent) {
    if (literalName)
        name_ = detail::StoredPair(text, {});
    else
        ApplyStartTag(text);
}

XmlElement::~XmlElement() {
    // Take deep subtrees apart level by level instead of recursing through them.
    if (children_.empty())
        return;
    ElementList pending = std::move(children_);
    while (!pending.empty()) {
        std::unique_ptr<XmlElement> element = std::move(pending.back());
        pending.pop_back();
        for (auto& child : element->children_)
            pending.push_back(std::move(child));
        element->children_.clear();
    }
}

void* XmlElement::operator new(size_t size) {
    return detail::AllocateNode(size);
}

void XmlElement::operator delete(void* object, size_t size) noexcept {
    detail::ReleaseNode(object, size);
}

std::string XmlElement::GetName(bool raw) const {
    return Readable(StoredName(), raw);
}

XmlElement* XmlElement::Child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

int XmlElement::IndexOfChild(const XmlElement* child) const {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child)
            return static_cast<int>(i);
    }
    return -1;
}

XmlElement* XmlElement::AddChild(std::unique_ptr<XmlElement> child) {
    if (!child)
        return nullptr;
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

XmlElement* XmlElement::AddChildFromText(std::string_view startTag) {
    return AddChild(std::make_unique<XmlElement>(this, startTag));
}

size_t XmlElement::RemoveChild(size_t index) {
    if (index < children_.size())
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    return children_.size();
}

void XmlElement::SortChildren(const Comparison& compare) {
    if (compare) {
        QuickSort(children_, 0, children_.size(), compare);
        return;
    }
    const Comparison byName = [](const XmlElement* a, const XmlElement* b) {
        return CompareIgnoringAsciiCase(a->GetName(), b->GetName());
    };
    QuickSort(children_, 0, children_.size(), byName);
}

std::unique_ptr<XmlElement> XmlElement::Duplicate(XmlElement* newParent) const {
    // An exact copy: the stored forms are copied as they are, so the copy writes the
    // same bytes as the original.
    // The name and value blocks are immutable, so the copy shares them.
    auto copy = std::make_unique<XmlElement>(newParent, std::string_view(), true);
    copy->name_ = name_;
    copy->attributes_.reserve(attributes_.size());
    for (const auto& attribute : attributes_)
        copy->AddAttribute(std::unique_ptr<XmlAttribute>(new XmlAttribute(attribute->text_)));
    if (mixed_) {
        for (const auto& comment : mixed_->comments)
            copy->AddComment(comment->Text(), comment->Position());
        for (const auto& text : mixed_->texts)
            copy->AddStoredText(text->StoredText(), text->Position());
        for (const auto& cdata : mixed_->cdata)
            copy->AddCData(cdata->Text(), cdata->Position());
    }
    copy->children_.reserve(children_.size());
    for (const auto& child : children_)
        copy->children_.push_back(child->Duplicate(copy.get()));
    return copy;
}

XmlAttribute* XmlElement::FindAttribute(std::string_view name, bool create,
                                        std::string_view value) {
    for (const auto& attribute : attributes_) {
        const std::string_view stored = attribute->StoredName();
        // A stored name without "&" is already its own unescaped form.
        if (stored.find('&') == std::string_view::npos ? stored == name : Unescape(stored) == name)
            return attribute.get();
    }
    if (!create)
        return nullptr;
    AddAttribute(std::make_unique<XmlAttribute>(name, value));
    return attributes_.back().get();
}

size_t XmlElement::AddAttribute(std::unique_ptr<XmlAttribute> attribute) {
    if (attribute) {
        attribute->owner_ = this;
        attributes_.push_back(std::move(attribute));
    }
    return attributes_.size();
}

size_t XmlElement::AddAttribute(std::string_view name, std::string_view value) {
    return AddAttribute(std::make_unique<XmlAttribute>(name, value));
}

void XmlElement::RemoveAllAttributes() {
    attributes_.clear();
}

size_t XmlElement::RemoveAttribute(size_t index) {
    if (index < attributes_.size())
        attributes_.erase(attributes_.begin() + static_cast<std::ptrdiff_t>(index));
    return attributes_.size();
}

XmlElement::MixedContent& XmlElement::Mixed() {
    if (!mixed_)
        mixed_ = std::make_unique<MixedContent>();
    return *mixed_;
}

size_t XmlElement::AddText(std::string_view text, uint32_t position) {
    AddStoredText(Escape(text), position);
    return mixed_->texts.size();
}

void XmlElement::AddStoredText(std::string_view storedText, uint32_t position) {
    auto text = std::make_unique<XmlText>(storedText, position);
    text->owner_ = this;
    Mixed().texts.push_back(std::move(text));
}

void XmlElement::AddComment(std::string_view text, uint32_t position) {
    auto comment = std::make_unique<XmlComment>(text, position);
    comment->owner_ = this;
    Mixed().comments.push_back(std::move(comment));
}

void XmlElement::AddCData(std::string_view text, uint32_t position) {
    auto cdata = std::make_unique<XmlCData>(text, position);
    cdata->owner_ = this;
    Mixed().cdata.push_back(std::move(cdata));
}

void XmlElement::SetFormat(const XmlFormat& format) {
    XmlFormat clamped = format;
    clamped.indentCount = std::min<uint32_t>(clamped.indentCount, 50);
    std::vector<XmlElement*> pending{this};
    while (!pending.empty()) {
        XmlElement* element = pending.back();
        pending.pop_back();
        element->format_ = clamped;
        for (const auto& child : element->children_)
            pending.push_back(child.get());
    }
}

bool XmlElement::VerifyOwnParts() const {
    if (StoredName().empty())
        return false;
    for (const auto& attribute : attributes_) {
        if (!attribute || attribute->owner_ != this || attribute->StoredName().empty())
            return false;
    }
    for (const auto& child : children_) {
        if (!child || child->parent_ != this)
            return false;
    }
    return true;
}

bool XmlElement::Verify() const {
    std::vector<const XmlElement*> pending{this};
    while (!pending.empty()) {
        const XmlElement* element = pending.back();
        pending.pop_back();
        if (!element->VerifyOwnParts())
            return false;
        for (const auto& child : element->children_)
            pending.push_back(child.get());
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// XmlProlog and XmlDocument (the parts that are not reading or writing)

void XmlProlog::AddComment(std::string_view text, uint32_t position) {
    comments_.push_back(std::make_unique<XmlComment>(text, position));
}

XmlDocument::~XmlDocument() = default;

void XmlDocument::SetRoot(std::unique_ptr<XmlElement> root) {
    root_ = std::move(root);
    if (root_)
        root_->parent_ = nullptr;
}

void XmlDocument::SetFileName(const std::filesystem::path& fileName) {
    fileName_ = fileName;
    hasFileName_ = true;
}

void XmlDocument::DropFileName() {
    fileName_.clear();
    hasFileName_ = false;
}

bool XmlDocument::Verify() const {
    return root_ && !prolog_.Declaration().empty() && root_->Verify();
}

void XmlDocument::SetFormat(const XmlFormat& format) {
    if (root_)
        root_->SetFormat(format);
}

} // namespace tesvo
