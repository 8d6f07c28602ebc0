#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "base/Text.h"
#include "xml/Xml.h"
#include "xml/XmlArena.h"

namespace tesvo {

namespace {

std::string StoredForm(std::string_view text, bool raw) {
    return raw ? std::string(text) : Escape(text);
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

// Quicksort of list[low, high) that terminates and stays in bounds whatever the
// comparison answers: the pivot is set aside before partitioning, so both parts are
// always strictly smaller than the range, and every scan is bounded by the range.
// Equal elements gather around the pivot, so many equal keys cost no extra passes.
void QuickSort(XmlElement** list, size_t low, size_t high, const XmlElement::Comparison& compare) {
    while (high - low > 1) {
        std::swap(list[low], list[low + (high - low) / 2]);
        const XmlElement* pivot = list[low];
        // [low + 1, less): before the pivot; [less, next): equal; [greater, high): after.
        size_t less = low + 1;
        size_t next = low + 1;
        size_t greater = high;
        while (next < greater) {
            const int order = compare(list[next], pivot);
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
// XmlAttribute

XmlAttribute::XmlAttribute(std::string_view name, std::string_view value, bool raw)
    : texts_(nullptr) {
    if (raw)
        StoreTexts(WithoutTrailingSpaces(name), value);
    else
        StoreTexts(Escape(WithoutTrailingSpaces(name)), Escape(value));
}

XmlAttribute::~XmlAttribute() {
    if (!IsSlice())
        ReleaseTexts();
}

void XmlAttribute::ReleaseTexts() {
    if (texts_ && !texts_->inArena)
        delete[] reinterpret_cast<char*>(texts_);
    texts_ = nullptr;
}

namespace detail {

// A block of both texts after their sizes: in `arena` when given, else on the heap.
XmlAttributeTexts* NewAttributeTexts(XmlArena* arena, std::string_view name,
                                     std::string_view value) {
    constexpr size_t kLargest = INT32_MAX; // the value's size has 31 bits
    if (name.size() > kLargest || value.size() > kLargest - name.size())
        throw std::length_error("XML text too long");
    if (name.empty() && value.empty())
        return nullptr;
    const size_t size = sizeof(XmlAttributeTexts) + name.size() + value.size();
    char* block = arena ? static_cast<char*>(arena->Allocate(size)) : new char[size];
    auto* texts = reinterpret_cast<XmlAttributeTexts*>(block);
    texts->nameSize = static_cast<uint32_t>(name.size());
    texts->valueSize = static_cast<uint32_t>(value.size());
    texts->inArena = arena != nullptr;
    char* chars = block + sizeof(XmlAttributeTexts);
    if (!name.empty())
        std::memcpy(chars, name.data(), name.size());
    if (!value.empty())
        std::memcpy(chars + name.size(), value.data(), value.size());
    return texts;
}

} // namespace detail

void XmlAttribute::StoreTexts(std::string_view name, std::string_view value) {
    // The new texts go on the heap. A listed element is visited when its document goes,
    // so the block is freed with it, also for a record whose texts were in the arena.
    if (owner_)
        owner_->ListAttributes();
    // Both texts are copied before the old block goes: either may point into it.
    XmlAttributeTexts* texts = detail::NewAttributeTexts(nullptr, name, value);
    ReleaseTexts();
    texts_ = texts;
}

std::string XmlAttribute::GetName(bool raw) const {
    return Readable(StoredName(), raw);
}

std::string XmlAttribute::GetValue(bool raw) const {
    return Readable(StoredValue(), raw);
}

void XmlAttribute::SetName(std::string_view name, bool raw) {
    StoreTexts(StoredForm(WithoutTrailingSpaces(name), raw), StoredValue());
}

void XmlAttribute::SetValue(std::string_view text, bool raw) {
    StoreTexts(StoredName(), StoredForm(text, raw));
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

namespace {
// Element names have 30 bits for their size.
constexpr size_t kLargestName = (size_t{1} << 30) - 1;
} // namespace

XmlElement::XmlElement(XmlElement* parent, std::string_view text, bool literalName)
    : parent_(parent), nameSize_(0), inArena_(false), holdsArena_(false), recordCount_(0),
      listed_(false), sliced_(false) {
    if (!literalName) {
        ApplyStartTag(text);
        return;
    }
    if (text.size() > kLargestName)
        throw std::length_error("XML text too long");
    if (!text.empty()) {
        char* name = new char[text.size()];
        std::memcpy(name, text.data(), text.size());
        name_ = name;
        nameSize_ = static_cast<uint32_t>(text.size());
    }
}

XmlElement::XmlElement(detail::XmlArena* arena, XmlElement* parent)
    : parent_(parent), nameSize_(0), inArena_(true), holdsArena_(parent == nullptr),
      recordCount_(0), listed_(false), sliced_(false) {
    if (!parent)
        arena_ = arena;
}

XmlElement::~XmlElement() {
    ReleaseOwnParts();
    if (childCount_ == 0) {
        Release(children_);
        return;
    }
    // Take deep subtrees apart level by level instead of recursing through them.
    std::vector<XmlElement*> pending(children_, children_ + childCount_);
    childCount_ = 0;
    Release(children_);
    children_ = nullptr;
    while (!pending.empty()) {
        XmlElement* element = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), element->children_,
                       element->children_ + element->childCount_);
        element->childCount_ = 0;
        Dispose(element);
    }
}

void XmlElement::ReleaseOwnParts() {
    if (listed_) {
        for (XmlAttribute* attribute : extra_->attributes)
            Dispose(attribute);
    } else if (!sliced_) {
        for (uint32_t i = 0; i < recordCount_; ++i)
            Records()[i].~XmlAttribute();
    }
    recordCount_ = 0;
    listed_ = false;
    sliced_ = false;
    delete extra_;
    extra_ = nullptr;
    if (!inArena_ && nameSize_ > 0)
        delete[] name_;
    nameSize_ = 0;
}

const XmlFormat& XmlElement::Format() const {
    static const XmlFormat kCreationDefaults;
    return extra_ ? extra_->format : kCreationDefaults;
}

detail::XmlArena* XmlElement::Arena() const {
    if (!inArena_)
        return nullptr;
    const XmlElement* element = this;
    while (!element->holdsArena_)
        element = element->parent_;
    return element->arena_;
}

XmlElement::Extra& XmlElement::More() {
    if (!extra_) {
        // The extra parts live on the heap, also for elements in an arena.
        if (inArena_)
            Arena()->NoteOutsidePart();
        extra_ = new Extra;
    }
    return *extra_;
}

bool XmlElement::IsRecord(const XmlAttribute* attribute) const {
    const auto address = reinterpret_cast<uintptr_t>(attribute);
    const auto first = reinterpret_cast<uintptr_t>(Records());
    return address >= first && address < first + recordCount_ * sizeof(XmlAttribute);
}

void XmlElement::ListAttributes() {
    if (listed_)
        return;
    Extra& extra = More();
    extra.attributes.reserve(recordCount_);
    XmlAttribute* records = Records();
    if (sliced_) {
        // The texts stay where they are (in the document's text) while each record
        // gets a block of its own.
        std::vector<std::pair<std::string_view, std::string_view>> texts;
        texts.reserve(recordCount_);
        for (uint32_t i = 0; i < recordCount_; ++i)
            texts.emplace_back(records[i].StoredName(), records[i].StoredValue());
        sliced_ = false;
        detail::XmlArena* arena = Arena();
        for (uint32_t i = 0; i < recordCount_; ++i)
            records[i].texts_ = detail::NewAttributeTexts(arena, texts[i].first, texts[i].second);
    }
    for (uint32_t i = 0; i < recordCount_; ++i)
        extra.attributes.push_back(records + i);
    listed_ = true;
}

void* XmlElement::Allocate(size_t size) {
    return inArena_ ? Arena()->Allocate(size) : ::operator new(size);
}

void XmlElement::Release(void* memory) {
    if (!inArena_)
        ::operator delete(memory);
}

void XmlElement::Dispose(XmlElement* element) {
    if (element->inArena_)
        element->~XmlElement();
    else
        delete element;
}

void XmlElement::Dispose(XmlAttribute* attribute) {
    if (IsRecord(attribute))
        attribute->~XmlAttribute();
    else
        delete attribute;
}

// Makes room for `wanted` entries, doubling, so that adding one at a time costs the
// same per entry at any size.
template <class T>
void XmlElement::Grow(T**& items, uint32_t count, uint32_t& capacity, size_t wanted) {
    if (wanted <= capacity)
        return;
    if (wanted > UINT32_MAX / 2)
        throw std::length_error("too many XML nodes");
    const size_t grown = std::max<size_t>({wanted, size_t{capacity} * 2, 4});
    T** larger = static_cast<T**>(Allocate(grown * sizeof(T*)));
    if (count > 0)
        std::memcpy(larger, items, count * sizeof(T*));
    Release(items);
    items = larger;
    capacity = static_cast<uint32_t>(grown);
}

void XmlElement::ReserveChildren(size_t count) {
    Grow(children_, childCount_, childCapacity_, size_t{childCount_} + count);
}

std::string XmlElement::GetName(bool raw) const {
    return Readable(StoredName(), raw);
}

XmlElement* XmlElement::Child(size_t index) const {
    return index < childCount_ ? children_[index] : nullptr;
}

int XmlElement::IndexOfChild(const XmlElement* child) const {
    for (size_t i = 0; i < childCount_; ++i) {
        if (children_[i] == child)
            return static_cast<int>(i);
    }
    return -1;
}

XmlElement* XmlElement::AddChild(std::unique_ptr<XmlElement> child) {
    if (!child)
        return nullptr;
    Grow(children_, childCount_, childCapacity_, size_t{childCount_} + 1);
    if (inArena_)
        Arena()->NoteOutsidePart();
    child->parent_ = this;
    children_[childCount_++] = child.release();
    return children_[childCount_ - 1];
}

XmlElement* XmlElement::AddChildFromText(std::string_view startTag) {
    return AddChild(std::make_unique<XmlElement>(this, startTag));
}

size_t XmlElement::RemoveChild(size_t index) {
    if (index < childCount_) {
        XmlElement* removed = children_[index];
        std::memmove(children_ + index, children_ + index + 1,
                     (childCount_ - index - 1) * sizeof(XmlElement*));
        --childCount_;
        Dispose(removed);
    }
    return childCount_;
}

void XmlElement::SortChildren(const Comparison& compare) {
    if (compare) {
        QuickSort(children_, 0, childCount_, compare);
        return;
    }
    const Comparison byName = [](const XmlElement* a, const XmlElement* b) {
        return CompareIgnoringAsciiCase(a->GetName(), b->GetName());
    };
    QuickSort(children_, 0, childCount_, byName);
}

std::unique_ptr<XmlElement> XmlElement::Duplicate(XmlElement* newParent) const {
    // An exact copy: the stored forms are copied as they are, so the copy writes the
    // same bytes as the original.
    auto copy = std::make_unique<XmlElement>(newParent, StoredName(), true);
    copy->ListAttributes();
    copy->extra_->attributes.reserve(AttributeCount());
    for (const XmlAttribute* attribute : Attributes())
        copy->AppendAttribute(
            new XmlAttribute(attribute->StoredName(), attribute->StoredValue(), true));
    if (extra_) {
        for (const auto& comment : extra_->comments)
            copy->AddComment(comment->Text(), comment->Position());
        for (const auto& text : extra_->texts)
            copy->AddStoredText(text->StoredText(), text->Position());
        for (const auto& cdata : extra_->cdata)
            copy->AddCData(cdata->Text(), cdata->Position());
    }
    copy->ReserveChildren(childCount_);
    for (const XmlElement* child : Children())
        copy->children_[copy->childCount_++] = child->Duplicate(copy.get()).release();
    return copy;
}

namespace {

// Whether a stored (escaped) name reads as `name`. Unescaping never lengthens a text and
// shortens every text in which it decodes a reference, so most names are told apart by
// their size or first byte without unescaping them.
bool StoredNameReadsAs(std::string_view stored, std::string_view name) {
    if (!name.empty() && !stored.empty() && stored[0] != '&' && stored[0] != name[0])
        return false;
    if (stored.size() == name.size())
        return stored == name &&
               (stored.find('&') == std::string_view::npos || Unescape(stored) == name);
    return stored.size() > name.size() && stored.find('&') != std::string_view::npos &&
           Unescape(stored) == name;
}

} // namespace

std::string AttributeValue(const XmlElement* element, std::string_view name) {
    if (!element)
        return {};
    // Looking an attribute up never changes the element; only creation does.
    const XmlAttribute* attribute = const_cast<XmlElement*>(element)->FindAttribute(name);
    return attribute ? attribute->GetValue() : std::string();
}

XmlAttribute* XmlElement::FindAttribute(std::string_view name, bool create,
                                        std::string_view value) {
    for (XmlAttribute* attribute : Attributes()) {
        if (StoredNameReadsAs(attribute->StoredName(), name))
            return attribute;
    }
    if (!create)
        return nullptr;
    AppendAttribute(NewAttribute(Escape(WithoutTrailingSpaces(name)), Escape(value)));
    return extra_->attributes.back();
}

// Attributes added after reading are heap objects of their own, also for elements in an
// arena: the records read with an element have no room for more.
XmlAttribute* XmlElement::NewAttribute(std::string_view storedName, std::string_view storedValue) {
    return new XmlAttribute(storedName, storedValue, true);
}

void XmlElement::AppendAttribute(XmlAttribute* attribute) {
    ListAttributes();
    if (extra_->attributes.size() >= UINT32_MAX / 2)
        throw std::length_error("too many XML nodes");
    attribute->owner_ = this;
    extra_->attributes.push_back(attribute);
}

size_t XmlElement::AddAttribute(std::unique_ptr<XmlAttribute> attribute) {
    if (attribute)
        AppendAttribute(attribute.release());
    return AttributeCount();
}

size_t XmlElement::AddAttribute(std::string_view name, std::string_view value) {
    AppendAttribute(NewAttribute(Escape(WithoutTrailingSpaces(name)), Escape(value)));
    return AttributeCount();
}

void XmlElement::RemoveAllAttributes() {
    ListAttributes();
    for (XmlAttribute* attribute : extra_->attributes)
        Dispose(attribute);
    extra_->attributes.clear();
}

size_t XmlElement::RemoveAttribute(size_t index) {
    if (index < AttributeCount()) {
        ListAttributes();
        XmlAttribute* removed = extra_->attributes[index];
        extra_->attributes.erase(extra_->attributes.begin() + static_cast<std::ptrdiff_t>(index));
        Dispose(removed);
    }
    return AttributeCount();
}

size_t XmlElement::AddText(std::string_view text, uint32_t position) {
    AddStoredText(Escape(text), position);
    return extra_->texts.size();
}

void XmlElement::AddStoredText(std::string_view storedText, uint32_t position) {
    auto text = std::make_unique<XmlText>(storedText, position);
    text->owner_ = this;
    More().texts.push_back(std::move(text));
}

void XmlElement::AddComment(std::string_view text, uint32_t position) {
    auto comment = std::make_unique<XmlComment>(text, position);
    comment->owner_ = this;
    More().comments.push_back(std::move(comment));
}

void XmlElement::AddCData(std::string_view text, uint32_t position) {
    auto cdata = std::make_unique<XmlCData>(text, position);
    cdata->owner_ = this;
    More().cdata.push_back(std::move(cdata));
}

void XmlElement::SetFormat(const XmlFormat& format) {
    XmlFormat clamped = format;
    clamped.indentCount = std::min<uint32_t>(clamped.indentCount, 50);
    std::vector<XmlElement*> pending{this};
    while (!pending.empty()) {
        XmlElement* element = pending.back();
        pending.pop_back();
        const XmlFormat& present = element->Format();
        // Elements without parts of their own keep the creation defaults without one.
        if (element->extra_ || present.indentWithSpaces != clamped.indentWithSpaces ||
            present.indentCount != clamped.indentCount ||
            present.inlineFlags != clamped.inlineFlags)
            element->More().format = clamped;
        pending.insert(pending.end(), element->children_,
                       element->children_ + element->childCount_);
    }
}

bool XmlElement::VerifyOwnParts() const {
    if (StoredName().empty())
        return false;
    for (const XmlAttribute* attribute : Attributes()) {
        if (!attribute || attribute->owner_ != this || attribute->StoredName().empty())
            return false;
    }
    for (const XmlElement* child : Children()) {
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
        pending.insert(pending.end(), element->children_,
                       element->children_ + element->childCount_);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// XmlProlog and XmlDocument (the parts that are not reading or writing)

void XmlProlog::AddComment(std::string_view text, uint32_t position) {
    comments_.push_back(std::make_unique<XmlComment>(text, position));
}

XmlDocument::~XmlDocument() {
    // A tree wholly in the arena goes with it, without a visit to each element.
    if (root_ && root_->inArena_ && !arena_->HasOutsideParts())
        root_ = nullptr;
    DestroyRoot();
}

void XmlDocument::DestroyRoot() {
    if (root_)
        XmlElement::Dispose(root_);
    root_ = nullptr;
}

void XmlDocument::SetRoot(std::unique_ptr<XmlElement> root) {
    DestroyRoot();
    root_ = root.release();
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
