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
#include <atomic>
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

// A pair of texts (an attribute's name and value, or an element's name with an empty
// second part) in one immutable block from the node pool, shared by every holder of
// the same pair: a data file repeats a few names and short values hundreds of
// thousands of times, and each copy would otherwise cost its own strings.
struct StoredPairBlock {
    std::atomic<uint32_t> holders;
    uint32_t firstSize;
    uint32_t secondSize;
    const char* Chars() const { return reinterpret_cast<const char*>(this + 1); }
};

class StoredPair {
public:
    StoredPair() = default;
    StoredPair(std::string_view first, std::string_view second);
    StoredPair(const StoredPair& other) noexcept;
    StoredPair(StoredPair&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    StoredPair& operator=(const StoredPair& other) noexcept;
    StoredPair& operator=(StoredPair&& other) noexcept;
    ~StoredPair();
    // A holder of `block` whose count the caller has already raised.
    static StoredPair Adopt(StoredPairBlock* block) noexcept {
        StoredPair pair;
        pair.block_ = block;
        return pair;
    }
    StoredPairBlock* Block() const { return block_; }

    std::string_view First() const {
        return block_ ? std::string_view(block_->Chars(), block_->firstSize) : std::string_view();
    }
    std::string_view Second() const {
        return block_ ? std::string_view(block_->Chars() + block_->firstSize, block_->secondSize)
                      : std::string_view();
    }
    bool Holds(std::string_view first, std::string_view second) const {
        return First() == first && Second() == second;
    }

private:
    void Release() noexcept;
    StoredPairBlock* block_ = nullptr; // nullptr: both texts empty
};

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
    using Storage = std::vector<std::unique_ptr<T>>;
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;
        explicit iterator(typename Storage::const_iterator it) : it_(it) {}
        T* operator*() const { return it_->get(); }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator!=(const iterator& other) const { return it_ != other.it_; }
        bool operator==(const iterator& other) const { return it_ == other.it_; }

    private:
        typename Storage::const_iterator it_;
    };
    explicit XmlRange(const Storage& storage) : storage_(&storage) {}
    size_t size() const { return storage_->size(); }
    bool empty() const { return storage_->empty(); }
    T* operator[](size_t i) const { return (*storage_)[i].get(); }
    iterator begin() const { return iterator(storage_->begin()); }
    iterator end() const { return iterator(storage_->end()); }

private:
    const Storage* storage_;
};

class XmlAttribute {
public:
    // With raw false both strings are escaped on storage; with raw true stored as given.
    XmlAttribute(std::string_view name, std::string_view value, bool raw = false);

    std::string GetName(bool raw = false) const;
    std::string GetValue(bool raw = false) const;
    std::string_view StoredName() const { return text_.First(); }
    std::string_view StoredValue() const { return text_.Second(); }
    void SetName(std::string_view name, bool raw = false); // trailing blanks (0x20) removed
    void SetValue(std::string_view text, bool raw = false);
    // The unescaped value read as a saturating signed decimal integer (0 without digits).
    int32_t GetInt() const;
    XmlElement* Owner() const { return owner_; }

    // Attributes and elements come from a pool of blocks rather than one heap
    // allocation each (a data file holds hundreds of thousands of them).
    static void* operator new(size_t size);
    static void operator delete(void* object, size_t size) noexcept;

private:
    friend class XmlElement;
    explicit XmlAttribute(detail::StoredPair text) : text_(std::move(text)) {}
    detail::StoredPair text_; // stored name and stored value
    XmlElement* owner_ = nullptr;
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
    std::string_view StoredName() const { return name_.First(); }
    XmlElement* Parent() const { return parent_; }

    // Children, in document order.
    size_t ChildCount() const { return children_.size(); }
    XmlRange<XmlElement> Children() const { return XmlRange<XmlElement>(children_); }
    XmlElement* Child(size_t index) const;           // nullptr when out of range
    int IndexOfChild(const XmlElement* child) const; // -1 when not a child
    XmlElement* AddChild(std::unique_ptr<XmlElement> child);
    // Makes room for `count` more children (the reader knows how many before it adds them).
    void ReserveChildren(size_t count) { children_.reserve(children_.size() + count); }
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

    size_t AttributeCount() const { return attributes_.size(); }
    XmlRange<XmlAttribute> Attributes() const { return XmlRange<XmlAttribute>(attributes_); }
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
    size_t CommentCount() const { return mixed_ ? mixed_->comments.size() : 0; }
    const XmlComment* Comment(size_t index) const {
        return index < CommentCount() ? mixed_->comments[index].get() : nullptr;
    }
    size_t TextCount() const { return mixed_ ? mixed_->texts.size() : 0; }
    const XmlText* Text(size_t index) const {
        return index < TextCount() ? mixed_->texts[index].get() : nullptr;
    }
    size_t CDataCount() const { return mixed_ ? mixed_->cdata.size() : 0; }
    const XmlCData* CData(size_t index) const {
        return index < CDataCount() ? mixed_->cdata[index].get() : nullptr;
    }
    // Adds a text item (escaped on storage) at a position (number of children before it).
    size_t AddText(std::string_view text, uint32_t position);
    // Used by the reader: mixed content kept as it stood in the file.
    void AddStoredText(std::string_view storedText, uint32_t position);
    void AddComment(std::string_view text, uint32_t position);
    void AddCData(std::string_view text, uint32_t position);

    const XmlFormat& Format() const { return format_; }
    void SetFormat(const XmlFormat& format); // this element and every descendant

    // Sound when every element has a name, every attribute a name, and every node is
    // linked to the element that holds it.
    bool Verify() const;

    static void* operator new(size_t size);
    static void operator delete(void* object, size_t size) noexcept;

private:
    friend class XmlDocument;
    // Most elements carry no mixed content, so it lives apart and is created on demand.
    struct MixedContent {
        std::vector<std::unique_ptr<XmlComment>> comments;
        std::vector<std::unique_ptr<XmlText>> texts;
        std::vector<std::unique_ptr<XmlCData>> cdata;
    };
    MixedContent& Mixed();
    void ApplyStartTag(std::string_view text);
    bool VerifyOwnParts() const;

    XmlElement* parent_ = nullptr;
    detail::StoredPair name_; // the stored name and an empty second part
    std::vector<std::unique_ptr<XmlElement>> children_;
    std::vector<std::unique_ptr<XmlAttribute>> attributes_;
    std::unique_ptr<MixedContent> mixed_;
    XmlFormat format_;
};

class XmlProlog {
public:
    const std::string& Declaration() const { return declaration_; }
    void SetDeclaration(std::string_view text) { declaration_ = text; }
    size_t CommentCount() const { return comments_.size(); }
    const XmlComment* Comment(size_t index) const { return comments_[index].get(); }
    // Position 0: before the root element; 1 (or any other): after it.
    void AddComment(std::string_view text, uint32_t position);

private:
    std::string declaration_;
    std::vector<std::unique_ptr<XmlComment>> comments_;
};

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
    XmlElement* GetRoot() const { return root_.get(); } // nullptr when the text gave none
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
    void LoadText(std::string text);
    void UseDefaults();
    void DropFileName();

    uint32_t status_ = Clean;
    size_t sizeHint_ = 0; // size of the text last read, to size the writer's buffer
    bool hasFileName_ = false;
    std::filesystem::path fileName_;
    XmlProlog prolog_;
    std::unique_ptr<XmlElement> root_;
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
