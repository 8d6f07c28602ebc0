#pragma once
// The program's own XML library: an element tree with attributes and mixed
// content (comments, text, CDATA), a forgiving reader and a fixed-format writer.
//
// Ownership: a document owns its prolog and root; an element owns its children,
// attributes and mixed content. Everything handed out as a raw pointer stays owned
// by the tree and is valid until that part of the tree changes or is destroyed.
// Detached elements (freshly built, or duplicates) are held in std::unique_ptr by
// whoever built them until they are given to a tree with AddChild or SetRoot.
//
// Memory: a document read from a text keeps that text, and the elements and
// attributes the reader builds live in one arena of the document (large blocks handed
// out in order), their names and values being slices of the text wherever they need
// no rewriting. An element read is followed in the arena by the attributes of its
// start tag, an array of small records; once its attributes change they are listed
// apart, and the records stay where they are, so that an attribute keeps its address
// while others are added or removed. All of it goes at once with the document.
// Elements and attributes built by callers are ordinary heap objects that own their
// texts; they may be given to a tree read from a file and are then destroyed with it.
//
// Stored form: names, attribute values and text items are kept escaped, exactly as
// they stand in a file; readers unescape on the way out unless asked for the raw
// (stored) form. Comments and CDATA sections are kept raw.
//
// A document may have no root: when its text has a "<" but no complete top-level
// element (only comments, or the root's end tag is missing, status 2), GetRoot()
// returns nullptr and the caller decides what to do. Verify() is false for such a
// document, so it is never saved over a good file. Elements nested deeper than
// kXmlMaxDepth levels are not read, so hostile input cannot exhaust the stack; the
// document's status then says that the tree holds less than the text.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tesvo {

class XmlElement;

namespace detail {
class XmlArena;
class TreeBuilder;
} // namespace detail

// Deepest element nesting the reader accepts (the root is depth 0).
inline constexpr unsigned kXmlMaxDepth = 256;

struct XmlVersion {
    unsigned major;
    unsigned minor;
    const char* date;
};
XmlVersion GetXmlVersion(); // 1.99, "30-01-2011"

// Formatting of an element when written: indentation unit and inline text.
struct XmlFormat {
    uint32_t indentWithSpaces = 0; // low byte: 0 = tabs, 1 = spaces
    uint32_t indentCount = 1;      // units per level, clamped to 50
    uint32_t inlineFlags = 0;      // byte 0: inline text; byte 1: no line break after text
};

// Escapes "&" (unless it begins a complete numeric reference "&#digits;" or
// "&#xhex;"), "<", ">", '"' and "'".
std::string Escape(std::string_view text);
// Turns the five named references and numeric references back into characters. A
// number ("&#65;", "&#x3A9;") is taken modulo 65536 as one UTF-16 code unit (0 gives
// nothing, a surrogate gives U+FFFD) and the character after its digits is skipped.
// An "&" that starts no reference ("&nbsp;", "&#B", a lone "&") is copied as it stands.
std::string Unescape(std::string_view stored);

// Non-owning random-access view of a tree's node list, yielding raw pointers.
template <class T> class XmlRange {
public:
    using iterator = T* const*;
    XmlRange(T* const* items, size_t size) : items_(items), size_(size) {}
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* operator[](size_t i) const { return items_[i]; }
    iterator begin() const { return items_; }
    iterator end() const { return items_ + size_; }

private:
    T* const* items_;
    size_t size_;
};

// An attribute's own texts, when they are not slices of a document's text: the stored
// name and then the stored value follow this header in one block.
struct XmlAttributeTexts {
    uint32_t nameSize;
    uint32_t valueSize : 31;
    uint32_t inArena : 1; // the block belongs to a document's arena, not to the attribute
    const char* Chars() const { return reinterpret_cast<const char*>(this + 1); }
};

class XmlAttribute {
public:
    // With raw false both strings are escaped on storage; with raw true stored as given.
    XmlAttribute(std::string_view name, std::string_view value, bool raw = false);
    ~XmlAttribute();
    XmlAttribute(const XmlAttribute&) = delete;
    XmlAttribute& operator=(const XmlAttribute&) = delete;

    std::string GetName(bool raw = false) const;
    std::string GetValue(bool raw = false) const;
    inline std::string_view StoredName() const;
    inline std::string_view StoredValue() const;
    void SetName(std::string_view name, bool raw = false); // trailing blanks (0x20) removed
    void SetValue(std::string_view text, bool raw = false);
    // The unescaped value read as a saturating signed decimal integer (0 without digits).
    int32_t GetInt() const;
    XmlElement* Owner() const { return owner_; }

private:
    friend class XmlElement;
    friend class detail::TreeBuilder;
    // Where a read attribute's texts stand in its owner's start tag: the name counted from
    // the start of the owner's name, the value from the end of the attribute's name.
    struct Slice {
        uint32_t nameOffset;
        uint8_t nameSize;
        uint8_t valueGap;
        uint16_t valueSize;
    };
    // A record that the reader fills in, placed right after its owner.
    XmlAttribute() : texts_(nullptr) {}
    // Slices while the owner keeps its attributes as the reader found them.
    inline bool IsSlice() const;
    // Replaces both stored texts (either may point into the present ones) by a copy of
    // its own.
    void StoreTexts(std::string_view name, std::string_view value);
    void ReleaseTexts();

    XmlElement* owner_ = nullptr;
    union {
        Slice slice_;
        XmlAttributeTexts* texts_; // nullptr when both texts are empty
    };
};

// A view of an element's attributes, yielding raw pointers in document order.
class XmlAttributeRange {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = XmlAttribute*;
        using difference_type = std::ptrdiff_t;
        using pointer = XmlAttribute* const*;
        using reference = XmlAttribute*;
        iterator(XmlAttribute* records, XmlAttribute* const* list, size_t index)
            : records_(records), list_(list), index_(index) {}
        XmlAttribute* operator*() const { return records_ ? records_ + index_ : list_[index_]; }
        iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const iterator& other) const { return index_ == other.index_; }
        bool operator!=(const iterator& other) const { return index_ != other.index_; }

    private:
        XmlAttribute* records_;
        XmlAttribute* const* list_;
        size_t index_;
    };
    XmlAttributeRange() = default;
    // Either an array of attributes (`records`) or a list of pointers to them.
    XmlAttributeRange(XmlAttribute* records, XmlAttribute* const* list, size_t size)
        : records_(records), list_(list), size_(size) {}
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    XmlAttribute* operator[](size_t i) const { return records_ ? records_ + i : list_[i]; }
    iterator begin() const { return {records_, list_, 0}; }
    iterator end() const { return {records_, list_, size_}; }

private:
    XmlAttribute* records_ = nullptr;
    XmlAttribute* const* list_ = nullptr;
    size_t size_ = 0;
};

// A comment or CDATA section: raw text and the number of child elements before it.
class XmlComment {
public:
    XmlComment(std::string_view text, uint32_t position) : text_(text), position_(position) {}
    const std::string& Text() const { return text_; }
    uint32_t Position() const { return position_; }
    XmlElement* Owner() const { return owner_; }

private:
    friend class XmlElement;
    friend class XmlProlog;
    std::string text_;
    uint32_t position_;
    XmlElement* owner_ = nullptr;
};

class XmlCData {
public:
    XmlCData(std::string_view text, uint32_t position) : text_(text), position_(position) {}
    const std::string& Text() const { return text_; }
    uint32_t Position() const { return position_; }
    XmlElement* Owner() const { return owner_; }

private:
    friend class XmlElement;
    std::string text_;
    uint32_t position_;
    XmlElement* owner_ = nullptr;
};

// A run of character data, kept in stored (escaped) form.
class XmlText {
public:
    XmlText(std::string_view storedText, uint32_t position)
        : text_(storedText), position_(position) {}
    const std::string& StoredText() const { return text_; }
    std::string GetText(bool raw = false) const;
    uint32_t Position() const { return position_; }
    XmlElement* Owner() const { return owner_; }

private:
    friend class XmlElement;
    std::string text_;
    uint32_t position_;
    XmlElement* owner_ = nullptr;
};

class XmlElement {
public:
    // Builds an element from a start tag ("<u n=\"A\" />", "<row/>" or a bare name)
    // by the reader's start-tag rules, or, with literalName, takes the whole text
    // as the name. The parent pointer is set but the element is not added to the
    // parent's children; that is AddChild's job.
    explicit XmlElement(XmlElement* parent = nullptr, std::string_view text = "<root />",
                        bool literalName = false);
    ~XmlElement();
    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;

    std::string GetName(bool raw = false) const;
    std::string_view StoredName() const { return {name_, nameSize_}; }
    XmlElement* Parent() const { return holdsArena_ ? nullptr : parent_; }

    // Children, in document order.
    size_t ChildCount() const { return childCount_; }
    XmlRange<XmlElement> Children() const { return {children_, childCount_}; }
    XmlElement* Child(size_t index) const;           // nullptr when out of range
    int IndexOfChild(const XmlElement* child) const; // -1 when not a child
    XmlElement* AddChild(std::unique_ptr<XmlElement> child);
    // Makes room for `count` more children (the reader knows how many before it adds them).
    void ReserveChildren(size_t count);
    XmlElement* AddChildFromText(std::string_view startTag);
    // Destroys child `index`; later children move down. Out of range changes nothing.
    // Returns the new count.
    size_t RemoveChild(size_t index);
    // In-place quicksort, not stable; safe with comparisons that are not a strict order
    // (they may claim equality for any pair). Without a comparison, by unescaped name
    // ignoring ASCII case.
    using Comparison = std::function<int(const XmlElement*, const XmlElement*)>;
    void SortChildren(const Comparison& compare = nullptr);
    // Deep copy with fresh objects; the copy's parent pointer is newParent but it is
    // not added to it. Format settings are not copied.
    std::unique_ptr<XmlElement> Duplicate(XmlElement* newParent = nullptr) const;

    size_t AttributeCount() const { return listed_ ? extra_->attributes.size() : recordCount_; }
    XmlAttributeRange Attributes() const {
        if (listed_)
            return {nullptr, extra_->attributes.data(), extra_->attributes.size()};
        return {Records(), nullptr, recordCount_};
    }
    // Exact, case-sensitive match on unescaped names. When missing: nullptr, or with
    // create a new attribute (value given, escaped) appended at the end.
    XmlAttribute* FindAttribute(std::string_view name, bool create = false,
                                std::string_view value = {});
    size_t AddAttribute(std::unique_ptr<XmlAttribute> attribute); // returns the new count
    size_t AddAttribute(std::string_view name, std::string_view value);
    void RemoveAllAttributes();
    // Destroys attribute `index`; later attributes move down. Out of range changes
    // nothing. Returns the new count.
    size_t RemoveAttribute(size_t index);

    // Mixed content by index; nullptr when out of range.
    size_t CommentCount() const { return extra_ ? extra_->comments.size() : 0; }
    const XmlComment* Comment(size_t index) const {
        return index < CommentCount() ? extra_->comments[index].get() : nullptr;
    }
    size_t TextCount() const { return extra_ ? extra_->texts.size() : 0; }
    const XmlText* Text(size_t index) const {
        return index < TextCount() ? extra_->texts[index].get() : nullptr;
    }
    size_t CDataCount() const { return extra_ ? extra_->cdata.size() : 0; }
    const XmlCData* CData(size_t index) const {
        return index < CDataCount() ? extra_->cdata[index].get() : nullptr;
    }
    // Adds a text item (escaped on storage) at a position (number of children before it).
    size_t AddText(std::string_view text, uint32_t position);
    // Used by the reader: mixed content kept as it stood in the file.
    void AddStoredText(std::string_view storedText, uint32_t position);
    void AddComment(std::string_view text, uint32_t position);
    void AddCData(std::string_view text, uint32_t position);

    const XmlFormat& Format() const;
    void SetFormat(const XmlFormat& format); // this element and every descendant

    // Sound when every element has a name, every attribute a name, and every node is
    // linked to the element that holds it.
    bool Verify() const;

private:
    friend class XmlDocument;
    friend class XmlAttribute;
    friend class detail::TreeBuilder;
    // What most elements lack lives apart and is created on demand: mixed content, a
    // format of their own, and the list of attributes once they are no longer exactly
    // those the reader found.
    struct Extra {
        std::vector<XmlAttribute*> attributes; // when listed_
        std::vector<std::unique_ptr<XmlComment>> comments;
        std::vector<std::unique_ptr<XmlText>> texts;
        std::vector<std::unique_ptr<XmlCData>> cdata;
        XmlFormat format;
    };
    // An element in an arena, name and attributes set by the builder. Without a parent it
    // is a top-level element and keeps the arena in place of a parent.
    XmlElement(detail::XmlArena* arena, XmlElement* parent);
    // The attributes read with the element: an array right after it, in the same memory.
    XmlAttribute* Records() const {
        return reinterpret_cast<XmlAttribute*>(
            const_cast<char*>(reinterpret_cast<const char*>(this) + sizeof(XmlElement)));
    }
    bool IsRecord(const XmlAttribute* attribute) const;
    Extra& More();
    // Turns the attributes into a list of their own texts, so that they can be changed,
    // added to and removed; their addresses stay.
    void ListAttributes();
    void ApplyStartTag(std::string_view text);
    bool VerifyOwnParts() const;
    // The arena of an element in one: kept by the top-level element of its tree.
    detail::XmlArena* Arena() const;
    // Memory for this element's own parts: from its arena, or from the heap.
    void* Allocate(size_t size);
    void Release(void* memory);
    template <class T> void Grow(T**& items, uint32_t count, uint32_t& capacity, size_t wanted);
    XmlAttribute* NewAttribute(std::string_view storedName, std::string_view storedValue);
    void AppendAttribute(XmlAttribute* attribute);
    // Ends a child or attribute of this element (its memory stays when in an arena).
    static void Dispose(XmlElement* element);
    void Dispose(XmlAttribute* attribute);
    void ReleaseOwnParts();

    // Elements are the bulk of a tree: every field counts.
    union {
        XmlElement* parent_ = nullptr;
        detail::XmlArena* arena_; // when holdsArena_
    };
    const char* name_ = "";
    XmlElement** children_ = nullptr;
    Extra* extra_ = nullptr;
    uint32_t nameSize_ : 30;
    uint32_t inArena_ : 1;    // the element and its records live in an arena
    uint32_t holdsArena_ : 1; // a top-level element in an arena, which it keeps
    uint32_t childCount_ = 0;
    uint32_t childCapacity_ = 0;
    uint32_t recordCount_ : 30;
    uint32_t listed_ : 1; // the attributes are extra_->attributes, not the records
    uint32_t sliced_ : 1; // the records are slices of the text they were read from
};

inline bool XmlAttribute::IsSlice() const {
    return owner_ && owner_->sliced_;
}

inline std::string_view XmlAttribute::StoredName() const {
    if (IsSlice())
        return {owner_->name_ + slice_.nameOffset, slice_.nameSize};
    return texts_ ? std::string_view(texts_->Chars(), texts_->nameSize) : std::string_view();
}

inline std::string_view XmlAttribute::StoredValue() const {
    if (IsSlice())
        return {owner_->name_ + slice_.nameOffset + slice_.nameSize + slice_.valueGap,
                slice_.valueSize};
    return texts_ ? std::string_view(texts_->Chars() + texts_->nameSize, texts_->valueSize)
                  : std::string_view();
}

class XmlProlog {
public:
    const std::string& Declaration() const { return declaration_; }
    void SetDeclaration(std::string_view text) { declaration_ = text; }
    size_t CommentCount() const { return comments_.size(); }
    const XmlComment* Comment(size_t index) const { return comments_[index].get(); }
    // Position 0: before the root element; 1 (or any other): after it.
    void AddComment(std::string_view text, uint32_t position);

private:
    friend class detail::TreeBuilder;
    std::string declaration_;
    std::vector<std::unique_ptr<XmlComment>> comments_;
};

// The unescaped value of the attribute `name` of `element`; empty text when either is
// missing. Nothing is created.
std::string AttributeValue(const XmlElement* element, std::string_view name);

class XmlDocument {
public:
    enum Mode { FromFile = 0, FromText = 1, FromWideFile = 7 };
    // Every status but Clean means the tree holds less than the text: a file that gave
    // one is not to be written over without keeping it aside.
    enum Status {
        Clean = 0,
        NoDeclarationOrTag = 1,
        UnclosedElement = 2,
        ExtraTopLevelElement = 3, // a second top-level element, not read
        NestedTooDeep = 4,        // elements deeper than kXmlMaxDepth, not read
        EmptyName = 5             // an element or attribute without a name, not read
    };

    // Mode 0: source is a UTF-8 file name; 1: source is the XML text; 7: a UTF-8 file
    // name opened with the wide file functions. A file that cannot be opened, an empty
    // file or an empty text gives the default declaration and an empty root "root";
    // the file name is kept so that a later save creates the file. The text ends at
    // its first zero byte. A text without "?>" or without "<" gives status 1 and drops
    // the file name (so Save without a name returns 0). Other modes give the default
    // document without a file name.
    XmlDocument(std::string_view source, int mode);
    // Mode 7 with a native path.
    explicit XmlDocument(const std::filesystem::path& file);
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    uint32_t GetStatus() const { return status_; }
    XmlElement* GetRoot() const { return root_; } // nullptr when the text gave none
    void SetRoot(std::unique_ptr<XmlElement> root);
    XmlProlog& Prolog() { return prolog_; }
    const XmlProlog& Prolog() const { return prolog_; }

    bool HasFileName() const { return hasFileName_; }
    const std::filesystem::path& FileName() const { return fileName_; }
    void SetFileName(const std::filesystem::path& fileName);

    // Mode 0 writes UTF-8 with the standard declaration to the given file, or to the
    // document's own file when none is given, through a temporary file that replaces
    // the target only once it is complete. Returns 1 on success, 0 on failure (the
    // target is then unchanged). Other modes return 0.
    int Save(const std::filesystem::path& fileName = {}, bool raw = true, int mode = 0);
    // Exactly the bytes Save writes (the declaration is replaced as Save does).
    std::string SaveToString(bool raw = true);

    // Sound when there is a root, a declaration, and the whole tree verifies.
    bool Verify() const;
    void SetFormat(const XmlFormat& format);

private:
    void LoadFile(const std::filesystem::path& file);
    // Reads the document from text[0, size), which it keeps.
    void LoadText(std::unique_ptr<char[]> text, size_t size);
    void UseDefaults();
    void DropFileName();
    void DestroyRoot();

    uint32_t status_ = Clean;
    size_t sizeHint_ = 0; // size of the text last read, to size the writer's buffer
    bool hasFileName_ = false;
    std::filesystem::path fileName_;
    XmlProlog prolog_;
    // The text read and the arena of the elements read from it; the arena's names and
    // values point into the text.
    std::unique_ptr<char[]> text_;
    std::unique_ptr<detail::XmlArena> arena_;
    XmlElement* root_ = nullptr; // owned: in the arena, or on the heap
};

// A document read from a file's bytes the way the program reads its data file: UTF-16
// (byte order mark FF FE) converted, the text parsed up to its first zero byte, and an
// empty root "root" installed when the text gives none, so that the document always
// has a root and saves exactly as the program would save it. No file name is set.
struct LoadedDocument {
    std::unique_ptr<XmlDocument> document;
    // The tree holds the whole text: status 0, a root element of the text's own, and
    // no zero byte (nothing writes one; a file that holds one was damaged). An empty
    // text is clean: it is a new document.
    bool clean = true;
};
LoadedDocument DocumentFromFileBytes(std::string_view bytes);

// Reader and writer internals, exposed for tests and the tools.
// The whole file, UTF-16 LE (byte order mark FF FE) converted to UTF-8; nothing when
// the file cannot be opened.
std::optional<std::string> LoadFileText(const std::filesystem::path& file);
// The text of a file's bytes as the reader takes them: UTF-16 LE (byte order mark
// FF FE) converted to UTF-8 up to its first zero unit, anything else as it is.
std::string FileBytesToText(std::string bytes);
// Position just past the end tag that closes the element whose "<" is at `start`,
// or std::string_view::npos.
size_t FindElementEnd(std::string_view text, size_t start);
// Appends one element and its subtree in the writer's format.
void WriteElement(std::string& out, const XmlElement& element, unsigned depth,
                  bool writeChildren = true, bool raw = true);

} // namespace tesvo
