#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "base/Files.h"
#include "base/Text.h"
#include "xml/Xml.h"
#include "xml/XmlArena.h"

namespace tesvo {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kDefaultDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsLineBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool StartsWithAt(std::string_view text, size_t at, std::string_view prefix) {
    return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

char CharAt(std::string_view text, size_t at) {
    return at < text.size() ? text[at] : '\0';
}

// find() for the short distances inside a tag, where a plain loop beats memchr's setup.
size_t FindNear(std::string_view text, size_t from, char wanted) {
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == wanted)
            return i;
    }
    return npos;
}

// The closing quote of an attribute value: values run from one to dozens of bytes
// (names of schools), where memchr wins.
size_t FindClosingQuote(std::string_view text, size_t from) {
    // Numbers of one or two digits are the most common values of all.
    const size_t nearEnd = std::min(text.size(), from + 3);
    for (; from < nearEnd; ++from) {
        if (text[from] == '"')
            return from;
    }
    if (from >= text.size())
        return npos;
    const void* quote = std::memchr(text.data() + from, '"', text.size() - from);
    return quote ? static_cast<size_t>(static_cast<const char*>(quote) - text.data()) : npos;
}

// Where an element ends: the "<" of its end tag and the position just past that tag.
// An element whose own tag turned out to be complete in itself has no end tag; its
// endTagStart is then its own "<".
struct ElementEnd {
    size_t endTagStart = npos;
    size_t end = npos;
};

// Start tags seen while walking to an element's end, with where each one ended.
struct EndRecord {
    size_t start;
    ElementEnd end;
};

// Walks from tag to tag starting at the "<" at `start`, counting nesting, until the
// element that starts there is closed. Tags are recognised the way a writer would
// produce them: end tags end at their first ">"; comments and processing
// instructions only at "-->", CDATA sections only at "]]>"; other tags at the first
// "/" or ">" outside double quotes. With `records`, every start tag met is noted
// together with its end, so that the ends of nested elements need no walk of their own.
ElementEnd WalkToElementEnd(std::string_view text, size_t start, std::vector<EndRecord>* records) {
    size_t depth = 0;
    size_t pos = start;
    std::vector<size_t> open; // indexes into records of the start tags still open
    const auto noteClosed = [&](const ElementEnd& end) {
        if (records && !open.empty()) {
            (*records)[open.back()].end = end;
            open.pop_back();
        }
    };
    while (true) {
        const size_t tag = text.find('<', pos);
        if (tag == npos)
            return {};
        size_t tagEnd;
        if (CharAt(text, tag + 1) == '/') {
            const size_t gt = text.find('>', tag + 1);
            if (gt == npos)
                return {};
            const ElementEnd end{tag, gt + 1};
            noteClosed(end);
            if (depth <= 1)
                return end;
            --depth;
            pos = gt + 1;
            continue;
        }
        if (StartsWithAt(text, tag, "<!--") || CharAt(text, tag + 1) == '?') {
            const size_t close = text.find("-->", tag + 2);
            if (close == npos)
                return {};
            tagEnd = close + 3;
        } else if (StartsWithAt(text, tag, "<![CDATA")) {
            const size_t close = text.find("]]>", tag + 1);
            if (close == npos)
                return {};
            tagEnd = close + 3;
        } else {
            bool opensElement = false;
            size_t i = tag + 1;
            for (;; ++i) {
                if (i >= text.size())
                    return {};
                const char c = text[i];
                if (c == '"') {
                    // Inside quotes "/" and ">" do not count: go straight to the closing quote.
                    i = FindClosingQuote(text, i + 1);
                    if (i == npos)
                        return {};
                } else if (c == '/') {
                    break;
                } else if (c == '>') {
                    opensElement = true;
                    break;
                }
            }
            tagEnd = (text[i] == '/' && CharAt(text, i + 1) == '>') ? i + 2 : i + 1;
            if (opensElement) {
                ++depth;
                if (records) {
                    open.push_back(records->size());
                    records->push_back({tag, {}});
                }
                pos = tagEnd;
                continue;
            }
        }
        // A tag complete in itself: its level is removed again at once.
        if (depth == 0)
            return {tag, tagEnd};
        pos = tagEnd;
    }
}

// Answers FindElementEnd for every start tag the parser meets. The first question walks
// the whole element once and remembers the ends of all nested elements on the way, so
// a document costs one walk instead of one per nesting level. Questions come in
// document order, so a cursor finds the remembered answers.
class ElementEndFinder {
public:
    ElementEnd Find(std::string_view text, size_t start) {
        while (cursor_ < records_.size() && records_[cursor_].start < start)
            ++cursor_;
        if (cursor_ < records_.size() && records_[cursor_].start == start) {
            const ElementEnd& end = records_[cursor_].end;
            // Remembered from a longer text: an end beyond this text is not there.
            if (end.end != npos && end.end <= text.size())
                return end;
            return {};
        }
        if (start < walkedUntil_)
            return WalkToElementEnd(text, start, nullptr);
        records_.clear();
        cursor_ = 0;
        const ElementEnd end = WalkToElementEnd(text, start, &records_);
        walkedUntil_ = end.end == npos ? text.size() : end.end;
        return end;
    }

private:
    std::vector<EndRecord> records_;
    size_t cursor_ = 0;
    size_t walkedUntil_ = 0;
};

// A byte order mark FF FE: the text is UTF-16, little-endian.
bool IsUtf16LittleEndian(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

std::unique_ptr<char[]> CopyOf(std::string_view text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    if (!text.empty())
        std::memcpy(copy.get(), text.data(), text.size());
    return copy;
}

std::string Utf16LittleEndianToUtf8(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return Utf16ToUtf8(units);
}

// Attribute names never end in blanks: "n  " and "n" are the same attribute.
std::string_view WithoutTrailingSpaces(std::string_view name) {
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

bool IsAttributeSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool EndsElementName(char c) {
    return c == ' ' || c == '\t' || c == '/' || c == '>' || c == '"';
}

// The start-tag rules. The name runs from the start to the first blank, "/", ">",
// double quote or the end, leaving out every "<", and is stored escaped:
// onName(name, slice) gets it, as a slice of `text` when escaping changes nothing.
// Then each name="value" pair goes to onAttribute(name, value) as slices of `text`,
// the name without trailing spaces.
template <class OnName, class OnAttribute>
void ScanStartTag(std::string_view text, OnName onName, OnAttribute onAttribute) {
    size_t i = 0;
    bool plain = true; // no "<" after the first character and nothing to escape
    while (i < text.size() && !EndsElementName(text[i])) {
        const char c = text[i];
        if ((c == '<' && i > 0) || c == '&' || c == '\'')
            plain = false;
        ++i;
    }
    if (plain) {
        const size_t first = (i > 0 && text[0] == '<') ? 1 : 0;
        onName(text.substr(first, i - first), true);
    } else {
        std::string name;
        name.reserve(i);
        for (size_t k = 0; k < i; ++k) {
            if (text[k] != '<')
                name.push_back(text[k]);
        }
        onName(Escape(name), false);
    }
    while (true) {
        while (i < text.size() && IsAttributeSpace(text[i]))
            ++i;
        if (i >= text.size() || text[i] == '>' || text[i] == '/')
            break;
        const size_t equals = FindNear(text, i, '=');
        if (equals == npos)
            break;
        const size_t open = FindNear(text, equals + 1, '"');
        if (open == npos)
            break;
        const size_t close = FindClosingQuote(text, open + 1);
        if (close == npos)
            break;
        onAttribute(WithoutTrailingSpaces(text.substr(i, equals - i)),
                    text.substr(open + 1, close - open - 1));
        i = close + 1;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Start tags

void XmlElement::ApplyStartTag(std::string_view text) {
    ScanStartTag(
        text,
        [this](std::string_view name, bool) {
            if (name.empty())
                return;
            if (name.size() >= (size_t{1} << 30))
                throw std::length_error("XML text too long");
            char* copy = new char[name.size()];
            std::memcpy(copy, name.data(), name.size());
            name_ = copy;
            nameSize_ = static_cast<uint32_t>(name.size());
        },
        [this](std::string_view name, std::string_view value) {
            AppendAttribute(new XmlAttribute(name, value, true));
        });
}

namespace detail {

// Builds the elements of a text read into a document: each in the document's arena,
// its name and values slices of the text wherever they need no rewriting.
class TreeBuilder {
public:
    explicit TreeBuilder(XmlArena& arena) : arena_(arena) {}

    // An element from its start tag (a slice of the document's text), its attributes
    // right after it. A nameless attribute is left out and `nameless` set.
    XmlElement* NewElement(XmlElement* parent, std::string_view startTag, bool& nameless) {
        spans_.clear();
        std::string_view name;
        bool nameIsSlice = true;
        ScanStartTag(
            startTag,
            [&](std::string_view scanned, bool slice) {
                name = slice ? scanned : arena_.Copy(scanned);
                nameIsSlice = slice;
            },
            [&](std::string_view attributeName, std::string_view value) {
                if (attributeName.empty())
                    nameless = true;
                else
                    spans_.push_back({attributeName, value});
            });
        const size_t count = spans_.size();
        if (count >= (size_t{1} << 30) || name.size() >= (size_t{1} << 30))
            throw std::length_error("XML start tag too long");
        void* memory = arena_.Allocate(sizeof(XmlElement) + count * sizeof(XmlAttribute));
        auto* element = new (memory) XmlElement(&arena_, parent);
        element->name_ = name.data();
        element->nameSize_ = static_cast<uint32_t>(name.size());
        if (count > 0)
            SetAttributes(*element, nameIsSlice);
        return element;
    }

    // The children of `parent`, in one list of their exact number.
    void SetChildren(XmlElement& parent, XmlElement* const* children, size_t count) {
        if (count == 0)
            return;
        if (parent.children_ || count > UINT32_MAX / 2) {
            parent.ReserveChildren(count);
        } else {
            // Exactly as many as there are: most elements read have one to three children.
            parent.children_ =
                static_cast<XmlElement**>(arena_.Allocate(count * sizeof(XmlElement*)));
            parent.childCapacity_ = static_cast<uint32_t>(count);
        }
        for (size_t i = 0; i < count; ++i) {
            children[i]->parent_ = &parent;
            parent.children_[parent.childCount_++] = children[i];
        }
    }

    // Undoes what a reading left outside the arena, before the text is read again.
    static void DropMixedContent(XmlElement& element) {
        delete element.extra_;
        element.extra_ = nullptr;
    }
    static void DropPrologComments(XmlProlog& prolog, size_t kept) {
        prolog.comments_.resize(kept);
    }

private:
    struct Span {
        std::string_view name;
        std::string_view value;
    };

    // Where a slice is too far from its element's name (or the name is no slice), the
    // record keeps copies in the arena instead.
    static bool FitsSlice(const Span& span, std::string_view elementName) {
        const size_t nameOffset = static_cast<size_t>(span.name.data() - elementName.data());
        const size_t gap =
            static_cast<size_t>(span.value.data() - (span.name.data() + span.name.size()));
        return nameOffset <= UINT32_MAX && span.name.size() <= UINT8_MAX && gap <= UINT8_MAX &&
               span.value.size() <= UINT16_MAX;
    }

    void SetAttributes(XmlElement& element, bool nameIsSlice) {
        const std::string_view name = element.StoredName();
        bool sliced = nameIsSlice;
        for (size_t i = 0; sliced && i < spans_.size(); ++i)
            sliced = FitsSlice(spans_[i], name);
        XmlAttribute* records = element.Records();
        for (size_t i = 0; i < spans_.size(); ++i) {
            XmlAttribute* record = new (records + i) XmlAttribute();
            record->owner_ = &element;
            const Span& span = spans_[i];
            if (sliced) {
                XmlAttribute::Slice slice;
                slice.nameOffset = static_cast<uint32_t>(span.name.data() - name.data());
                slice.nameSize = static_cast<uint8_t>(span.name.size());
                slice.valueGap =
                    static_cast<uint8_t>(span.value.data() - (span.name.data() + span.name.size()));
                slice.valueSize = static_cast<uint16_t>(span.value.size());
                record->slice_ = slice;
            } else {
                record->texts_ = NewAttributeTexts(&arena_, span.name, span.value);
            }
        }
        element.recordCount_ = static_cast<uint32_t>(spans_.size());
        element.sliced_ = sliced;
    }

    XmlArena& arena_;
    std::vector<Span> spans_; // the attributes of the start tag being read
};

} // namespace detail

namespace {

// Turns text into the tree: the element parser of the reader.
class ContentParser {
public:
    ContentParser(XmlProlog& prolog, uint32_t& status, detail::TreeBuilder& builder)
        : prolog_(prolog), status_(status), builder_(builder) {}

    // Parses text[begin, view.size()) into the parent's content. At document level
    // (no parent) the result is the element taken as the root; otherwise nullptr.
    XmlElement* Parse(XmlElement* parent, std::string_view view, size_t begin, unsigned depth);

    // The same for the whole text from `begin`, in one pass that finds each element's
    // end as it reads the element's content. Where that pass could read the text
    // otherwise than Parse (a ">" or "/" inside quotes in a tag, a processing
    // instruction inside an element, an element without its end...), it throws
    // NeedsCarefulReading; the caller undoes what was built (UndoMixedContent) and
    // reads the text with Parse. Writer-made files never need that.
    XmlElement* ParseInOnePass(std::string_view view, size_t begin);
    void UndoMixedContent();

private:
    size_t OnePass(XmlElement* parent, std::string_view view, size_t begin, unsigned depth,
                   XmlElement*& result);
    size_t OnePassLevel(XmlElement* parent, std::string_view view, size_t begin, unsigned depth,
                        XmlElement*& result);
    XmlElement* ParseLevel(XmlElement* parent, std::string_view view, size_t begin, unsigned depth);
    // Children read so far at this level; they are handed to the parent in one go when
    // the level ends, so that its list is allocated once at its final size.
    uint32_t ChildCount(size_t base) const {
        return static_cast<uint32_t>(children_.size() - base);
    }
    void AddText(XmlElement* parent, size_t base, std::string_view view, size_t begin, size_t end);
    void AddComment(XmlElement* parent, size_t base, std::string_view text, bool startTagSeen);
    // The comment or processing instruction, or the CDATA section, whose tag runs from
    // `tag` to the ">" at `gt`, without its opening characters and the two before ">".
    void AddCommentTag(XmlElement* parent, size_t base, std::string_view view, size_t tag,
                       size_t gt, bool startTagSeen) {
        AddComment(parent, base, Between(view, tag + 4, gt - 2), startTagSeen);
    }
    void AddCDataTag(XmlElement* parent, size_t base, std::string_view view, size_t tag,
                     size_t gt) {
        // CDATA outside every element has no owner and is dropped.
        if (!parent)
            return;
        mixedOwners_.push_back(parent);
        parent->AddCData(Between(view, tag + 9, gt - 2), ChildCount(base));
    }
    static std::string_view Between(std::string_view view, size_t first, size_t last) {
        return first < last ? view.substr(first, last - first) : std::string_view();
    }
    // Notes that the tree holds less than the text (the first such finding is kept).
    void Flag(XmlDocument::Status status) {
        if (status_ == XmlDocument::Clean)
            status_ = status;
    }
    // Whether an element just read goes into the tree. A part without a name could
    // never be saved: the element is left out with its content, a nameless attribute
    // alone, and the load is flagged so the file is kept aside.
    bool Keep(const XmlElement& element, bool nameless);
    // An element read and kept: the next child of `parent`, or the root at top level.
    void Place(XmlElement* parent, XmlElement* element, XmlElement*& root) {
        if (parent)
            children_.push_back(element);
        else
            root = element;
    }
    // An element whose tag closes itself ("<name .../>"; `tag` is the text between "<"
    // and ">"). A second top-level element is flagged and not read; like an element left
    // out, it stays unused in the arena, with nothing of it outside.
    void AddEmptyElement(XmlElement* parent, std::string_view tag, XmlElement*& root);

    XmlProlog& prolog_;
    uint32_t& status_;
    detail::TreeBuilder& builder_;
    ElementEndFinder ends_;
    std::vector<XmlElement*> children_;    // a stack shared by the levels
    std::vector<XmlElement*> mixedOwners_; // elements given mixed content
};

// Character data between tags, without its surrounding blanks and line breaks; blank
// runs add nothing, and text outside every element is dropped.
void ContentParser::AddText(XmlElement* parent, size_t base, std::string_view view, size_t begin,
                            size_t end) {
    if (!parent)
        return;
    while (begin < end && IsLineBlank(view[begin]))
        ++begin;
    while (end > begin && IsLineBlank(view[end - 1]))
        --end;
    if (begin < end) {
        mixedOwners_.push_back(parent);
        parent->AddStoredText(view.substr(begin, end - begin), ChildCount(base));
    }
}

void ContentParser::AddComment(XmlElement* parent, size_t base, std::string_view text,
                               bool startTagSeen) {
    if (parent) {
        mixedOwners_.push_back(parent);
        parent->AddComment(text, ChildCount(base));
    } else
        prolog_.AddComment(text, startTagSeen ? 1 : 0);
}

bool ContentParser::Keep(const XmlElement& element, bool nameless) {
    if (nameless || element.StoredName().empty())
        Flag(XmlDocument::EmptyName);
    return !element.StoredName().empty();
}

void ContentParser::AddEmptyElement(XmlElement* parent, std::string_view tag, XmlElement*& root) {
    const bool extra = !parent && root;
    bool nameless = false;
    XmlElement* element = builder_.NewElement(parent, tag, nameless);
    if (extra)
        Flag(XmlDocument::ExtraTopLevelElement);
    else if (Keep(*element, nameless))
        Place(parent, element, root);
}

XmlElement* ContentParser::Parse(XmlElement* parent, std::string_view view, size_t begin,
                                 unsigned depth) {
    const size_t base = children_.size();
    XmlElement* result = ParseLevel(parent, view, begin, depth);
    if (parent)
        builder_.SetChildren(*parent, children_.data() + base, children_.size() - base);
    children_.resize(base);
    return result;
}

XmlElement* ContentParser::ParseLevel(XmlElement* parent, std::string_view view, size_t begin,
                                      unsigned depth) {
    const size_t base = children_.size();
    XmlElement* result = nullptr;
    bool startTagSeen = false;
    size_t pos = begin;
    while (true) {
        const size_t tag = view.find('<', pos);
        if (tag == npos)
            break;
        AddText(parent, base, view, pos, tag);
        const bool isComment = StartsWithAt(view, tag, "<!--");
        size_t gt; // the ">" that ends the tag
        if (StartsWithAt(view, tag, "<![CDATA")) {
            const size_t close = view.find("]]>", tag + 1);
            gt = close == npos ? npos : close + 2;
        } else if (isComment) {
            const size_t close = view.find("-->", tag + 1);
            gt = close == npos ? npos : close + 2;
        } else {
            gt = view.find('>', tag + 1);
        }
        if (gt == npos)
            return result; // an unfinished tag ends this level
        const char next = view[tag + 1];
        if (isComment || next == '?') {
            AddCommentTag(parent, base, view, tag, gt, startTagSeen);
        } else if (StartsWithAt(view, tag, "<![CDATA[") && gt - tag > 8) {
            AddCDataTag(parent, base, view, tag, gt);
        } else if (next == '/') {
            // An end tag: its element was added when its start tag was read.
        } else {
            startTagSeen = true;
            if (depth >= kXmlMaxDepth) {
                // Deeper elements are not read: the tree holds less than the file.
                Flag(XmlDocument::NestedTooDeep);
                return result;
            }
            if (view[gt - 1] == '/') {
                AddEmptyElement(parent, view.substr(tag + 1, gt - tag - 1), result);
            } else {
                // The program writes one top-level element; a later one is not read.
                const bool extra = !parent && result;
                const ElementEnd end = ends_.Find(view, tag);
                if (end.end == npos) {
                    status_ = XmlDocument::UnclosedElement;
                    return result;
                }
                bool nameless = false;
                XmlElement* element =
                    builder_.NewElement(parent, view.substr(tag, gt - tag + 1), nameless);
                if (end.endTagStart <= tag) {
                    // Its tag closed itself after all: nothing more is read at this level.
                    if (extra)
                        Flag(XmlDocument::ExtraTopLevelElement);
                    else if (!parent && Keep(*element, nameless))
                        result = element;
                    return result;
                }
                if (extra || !Keep(*element, nameless)) {
                    if (extra)
                        Flag(XmlDocument::ExtraTopLevelElement);
                    pos = end.end;
                    continue;
                }
                Place(parent, element, result);
                Parse(element, view.substr(0, end.endTagStart), gt + 1, depth + 1);
                pos = end.end;
                continue;
            }
        }
        pos = gt + 1;
    }
    AddText(parent, base, view, pos, view.size());
    return result;
}

struct NeedsCarefulReading {};

// Whether the start tag text[tag, gt] (gt its first ">") ends at gt for the walk to an
// element's end too: that walk skips quoted values and ends a tag at a "/" outside them.
bool TagEndsAlike(std::string_view text, size_t tag, size_t gt) {
    for (size_t i = tag + 1; i < gt; ++i) {
        const char c = text[i];
        if (c == '"') {
            i = FindClosingQuote(text, i + 1);
            if (i == npos || i > gt)
                return false;
        } else if (c == '/') {
            return i == gt - 1;
        }
    }
    return true;
}

XmlElement* ContentParser::ParseInOnePass(std::string_view view, size_t begin) {
    XmlElement* result = nullptr;
    OnePass(nullptr, view, begin, 0, result);
    return result;
}

void ContentParser::UndoMixedContent() {
    for (XmlElement* owner : mixedOwners_)
        detail::TreeBuilder::DropMixedContent(*owner);
    mixedOwners_.clear();
    children_.clear();
}

size_t ContentParser::OnePass(XmlElement* parent, std::string_view view, size_t begin,
                              unsigned depth, XmlElement*& result) {
    const size_t base = children_.size();
    const size_t end = OnePassLevel(parent, view, begin, depth, result);
    if (parent)
        builder_.SetChildren(*parent, children_.data() + base, children_.size() - base);
    children_.resize(base);
    return end;
}

// One level as ParseLevel reads it, returning just past the end tag of `parent`.
size_t ContentParser::OnePassLevel(XmlElement* parent, std::string_view view, size_t begin,
                                   unsigned depth, XmlElement*& result) {
    const size_t base = children_.size();
    bool startTagSeen = false;
    size_t pos = begin;
    while (true) {
        const size_t tag = view.find('<', pos);
        if (tag == npos)
            break;
        AddText(parent, base, view, pos, tag);
        const bool isComment = StartsWithAt(view, tag, "<!--");
        const bool isCData = StartsWithAt(view, tag, "<![CDATA");
        size_t gt; // the ">" that ends the tag
        if (isCData) {
            const size_t close = view.find("]]>", tag + 1);
            gt = close == npos ? npos : close + 2;
        } else if (isComment) {
            const size_t close = view.find("-->", tag + 1);
            gt = close == npos ? npos : close + 2;
        } else {
            gt = view.find('>', tag + 1);
        }
        if (gt == npos) {
            if (parent)
                throw NeedsCarefulReading{}; // the enclosing element has no end
            return npos;
        }
        const char next = view[tag + 1];
        if (isComment || next == '?') {
            // Inside an element the walk to its end takes "<?" up to "-->".
            if (!isComment && parent)
                throw NeedsCarefulReading{};
            AddCommentTag(parent, base, view, tag, gt, startTagSeen);
        } else if (StartsWithAt(view, tag, "<![CDATA[") && gt - tag > 8) {
            AddCDataTag(parent, base, view, tag, gt);
        } else if (isCData) {
            throw NeedsCarefulReading{}; // read as a start tag, walked over as a section
        } else if (next == '/') {
            if (parent)
                return gt + 1;
        } else {
            startTagSeen = true;
            if (depth >= kXmlMaxDepth || !TagEndsAlike(view, tag, gt))
                throw NeedsCarefulReading{};
            if (view[gt - 1] == '/') {
                AddEmptyElement(parent, view.substr(tag + 1, gt - tag - 1), result);
            } else {
                // An element left out is skipped to its end by the careful reading.
                const bool extra = !parent && result;
                bool nameless = false;
                XmlElement* element =
                    builder_.NewElement(parent, view.substr(tag, gt - tag + 1), nameless);
                if (extra || !Keep(*element, nameless))
                    throw NeedsCarefulReading{};
                Place(parent, element, result);
                XmlElement* none = nullptr;
                pos = OnePass(element, view, gt + 1, depth + 1, none);
                continue;
            }
        }
        pos = gt + 1;
    }
    if (parent)
        throw NeedsCarefulReading{}; // no end tag
    return npos;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading files

std::string FileBytesToText(std::string bytes) {
    if (IsUtf16LittleEndian(bytes))
        return Utf16LittleEndianToUtf8(bytes);
    return bytes;
}

std::optional<std::string> LoadFileText(const std::filesystem::path& file) {
    std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes)
        return std::nullopt;
    return FileBytesToText(std::move(*bytes));
}

namespace {

// Nothing writes a zero byte (or a zero unit in UTF-16): a file that holds one was
// damaged, and the reader would stop there and lose the rest.
bool HoldsAZero(std::string_view bytes) {
    if (!IsUtf16LittleEndian(bytes))
        return bytes.find('\0') != npos;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0')
            return true;
    }
    return false;
}

} // namespace

LoadedDocument DocumentFromFileBytes(std::string_view bytes) {
    LoadedDocument loaded;
    loaded.document = IsUtf16LittleEndian(bytes)
                          ? std::make_unique<XmlDocument>(FileBytesToText(std::string(bytes)),
                                                          XmlDocument::FromText)
                          : std::make_unique<XmlDocument>(bytes, XmlDocument::FromText);
    XmlDocument& document = *loaded.document;
    loaded.clean = bytes.empty() || (document.GetStatus() == XmlDocument::Clean &&
                                     document.GetRoot() != nullptr && !HoldsAZero(bytes));
    if (!document.GetRoot())
        document.SetRoot(std::make_unique<XmlElement>(nullptr, "<root>"));
    return loaded;
}

size_t FindElementEnd(std::string_view text, size_t start) {
    return WalkToElementEnd(text, start, nullptr).end;
}

XmlDocument::XmlDocument(std::string_view source, int mode) {
    switch (mode) {
    case FromFile:
    case FromWideFile:
        LoadFile(PathFromUtf8(source));
        break;
    case FromText:
        LoadText(CopyOf(source), source.size());
        break;
    default:
        UseDefaults();
        break;
    }
}

XmlDocument::XmlDocument(const std::filesystem::path& file) {
    LoadFile(file);
}

void XmlDocument::LoadFile(const std::filesystem::path& file) {
    SetFileName(file);
    std::optional<FileBuffer> bytes = ReadFileBuffer(file);
    if (!bytes) {
        UseDefaults();
        return;
    }
    if (!IsUtf16LittleEndian(bytes->View())) {
        LoadText(std::move(bytes->data), bytes->size);
        return;
    }
    const std::string text = Utf16LittleEndianToUtf8(bytes->View());
    LoadText(CopyOf(text), text.size());
}

void XmlDocument::UseDefaults() {
    prolog_.SetDeclaration(kDefaultDeclaration);
    SetRoot(std::make_unique<XmlElement>(nullptr, "<root>"));
}

void XmlDocument::LoadText(std::unique_ptr<char[]> buffer, size_t size) {
    // A zero byte cannot be part of XML text: the text ends there.
    if (const void* zero = size > 0 ? std::memchr(buffer.get(), 0, size) : nullptr)
        size = static_cast<size_t>(static_cast<const char*>(zero) - buffer.get());
    // The tree's names and values are slices of the text, which the document keeps.
    text_ = std::move(buffer);
    const std::string_view text(text_.get(), size);
    sizeHint_ = text.size();
    // An empty text (or file) is a new document, not a damaged one: it keeps its file
    // name so that the first save writes it.
    if (text.empty()) {
        UseDefaults();
        return;
    }
    size_t begin = 0;
    const size_t declarationEnd = text.find("?>");
    if (declarationEnd != npos) {
        prolog_.SetDeclaration(text.substr(0, declarationEnd + 2));
        begin = declarationEnd + 2;
    } else {
        status_ = NoDeclarationOrTag;
        DropFileName();
        prolog_.SetDeclaration(std::string(kUtf8ByteOrderMark) + std::string(kDefaultDeclaration));
    }
    const size_t firstTag = text.find('<', begin);
    if (firstTag == npos) {
        status_ = NoDeclarationOrTag;
        DropFileName();
        SetRoot(std::make_unique<XmlElement>(nullptr, "<root>"));
        return;
    }
    arena_ = std::make_unique<detail::XmlArena>(text.size() / 2);
    const uint32_t statusBefore = status_;
    const size_t prologComments = prolog_.CommentCount();
    {
        detail::TreeBuilder builder(*arena_);
        ContentParser parser(prolog_, status_, builder);
        try {
            root_ = parser.ParseInOnePass(text, firstTag);
            return;
        } catch (const NeedsCarefulReading&) {
            parser.UndoMixedContent();
        }
    }
    // What the first pass built is dropped with its arena.
    status_ = statusBefore;
    detail::TreeBuilder::DropPrologComments(prolog_, prologComments);
    arena_ = std::make_unique<detail::XmlArena>(text.size() / 2);
    detail::TreeBuilder builder(*arena_);
    ContentParser parser(prolog_, status_, builder);
    root_ = parser.Parse(nullptr, text, firstTag, 0);
}

} // namespace tesvo
