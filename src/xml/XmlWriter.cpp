/*
 * Serializes an XML element tree to text, writing names, attributes and texts either in their
 * stored form or unescaped. Output writes straight into a std::string that it grows ahead of time
 * and trims back when it is destroyed. Write walks an element recursively, and MixedQueue
 * interleaves the element's comments, texts and CDATA sections with its children by position.
 * SaveToString wraps the root between the declaration and the prolog comments, and Save passes
 * that text to an atomic file write, turning any failure into 0.
 */
#include <algorithm>
#include <cstring>
#include <exception>

#include "base/Files.h"
#include "xml/Xml.h"

namespace tesvo {

namespace {

// Every line written here ends with CR LF, including the self-closing "/>\r\n" spelled out in
// Write.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kStandardDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

// The text being written, with room made ahead: most of a data file is short pieces,
// which are copied straight into place instead of each being appended to a string.
class Output {
public:
    // Grows the string to 4096 characters past what it already held, or to its full capacity if
    // that is larger, so writes land directly in the string's buffer; at_ starts after the
    // existing content, which is kept.
    explicit Output(std::string& out) : out_(out), start_(out.size()) {
        out_.resize(std::max(out_.capacity(), start_ + 4096));
        at_ = &out_[start_];
        end_ = out_.data() + out_.size();
    }
    // Trims the padding away and keeps only what was written; until this runs, the string holds
    // unused characters after the written text.
    ~Output() { out_.resize(static_cast<size_t>(at_ - out_.data())); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Room for `count` more characters, after which Put* may be used unchecked.
    void Reserve(size_t count) {
        if (static_cast<size_t>(end_ - at_) >= count)
            return;
        const size_t used = static_cast<size_t>(at_ - out_.data());
        // Doubling keeps growth amortized, and used+count wins when one request is larger: size
        // 4096, used 4000 and count 10000 give 14000. The pointers are rebuilt because resize may
        // move the buffer.
        out_.resize(std::max(out_.size() * 2, used + count));
        at_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }
    void PutUnchecked(char c) { *at_++ = c; }
    void PutUnchecked(std::string_view text) {
        const char* from = text.data();
        size_t count = text.size();
        // Long pieces go through memcpy, while short ones, which make up most tags and names, are
        // copied byte by byte to skip the call.
        if (count > 16) {
            std::memcpy(at_, from, count);
            at_ += count;
            return;
        }
        while (count-- > 0)
            *at_++ = *from++;
    }
    void FillUnchecked(size_t count, char c) {
        while (count-- > 0)
            *at_++ = c;
    }
    void Put(char c) {
        Reserve(1);
        PutUnchecked(c);
    }
    void Put(std::string_view text) {
        Reserve(text.size());
        PutUnchecked(text);
    }
    void Fill(size_t count, char c) {
        Reserve(count);
        FillUnchecked(count, c);
    }

private:
    std::string& out_;
    size_t start_;
    char* at_;
    char* end_;
};

struct Indentation {
    char unit;
    uint32_t count;

    // The low byte of indentWithSpaces picks spaces over tabs, and the count is capped at 50 per
    // level, so depth 3 with count 4 gives 12 characters.
    explicit Indentation(const XmlFormat& format)
        : unit((format.indentWithSpaces & 0xFF) != 0 ? ' ' : '\t'),
          count(std::min<uint32_t>(format.indentCount, 50)) {}

    size_t Size(unsigned depth) const { return static_cast<size_t>(depth) * count; }
    void Append(Output& out, unsigned depth) const { out.Fill(Size(depth), unit); }
};

// Stored text is copied as it is in raw mode or when it holds no '&', since without one there is
// nothing to unescape.
void AppendForm(Output& out, std::string_view stored, bool raw) {
    if (raw || stored.find('&') == std::string_view::npos)
        out.Put(stored);
    else
        out.Put(Unescape(stored));
}

// The comments, texts or CDATA sections of an element in the order the writer takes
// them: each goes out before the child whose index is its position, items of the same
// position keep their order, and items positioned past the last child come at the end.
template <class Item> class MixedQueue {
public:
    MixedQueue(const XmlElement& element, size_t (XmlElement::*count)() const,
               const Item* (XmlElement::*item)(size_t) const, size_t childrenWritten)
        : element_(element), item_(item), size_((element.*count)()), limit_(childrenWritten) {
        // Items already in position order need no index table: order_ stays empty and At maps each
        // rank to itself.
        bool inOrder = true;
        for (size_t i = 1; i < size_ && inOrder; ++i)
            inOrder = Key(i - 1) <= Key(i);
        if (inOrder)
            return;
        order_.resize(size_);
        for (size_t i = 0; i < size_; ++i)
            order_[i] = i;
        // stable_sort keeps items with equal keys in their stored order.
        std::stable_sort(order_.begin(), order_.end(),
                         [this](size_t a, size_t b) { return Key(a) < Key(b); });
    }

    // Hands over every item not yet taken whose position is at most `index`.
    template <class Write> void TakeUpTo(size_t index, Write write) {
        while (next_ < size_ && Key(At(next_)) <= index)
            write(*Get(At(next_++)));
    }
    template <class Write> void TakeRest(Write write) {
        while (next_ < size_)
            write(*Get(At(next_++)));
    }

private:
    const Item* Get(size_t i) const { return (element_.*item_)(i); }
    // Positions past the last written child are clamped to the child count. With 3 children, a
    // position of 7 becomes 3, which no TakeUpTo call for indices 0 to 2 reaches, so TakeRest
    // writes it. When children are not written, the limit is 0.
    size_t Key(size_t i) const { return std::min<size_t>(Get(i)->Position(), limit_); }
    size_t At(size_t rank) const { return order_.empty() ? rank : order_[rank]; }

    const XmlElement& element_;
    const Item* (XmlElement::*item_)(size_t) const;
    size_t size_;
    size_t limit_;
    size_t next_ = 0;
    std::vector<size_t> order_;
};

// The indentation and "<name a="v" b="w"" in stored form, with room for what closes
// the tag. The tag is measured first and copied in one go: most of a data file is
// such tags.
void AppendStoredStartTag(Output& out, const XmlElement& element, const Indentation& indent,
                          unsigned depth) {
    const std::string_view name = element.StoredName();
    // The 4 after the name covers the longest ending, "/>\r\n", and each attribute adds 4 for the
    // space, '=' and two quotes. Indent 2, name "a" and x="1" give 2+1+1+4 plus 4+1+1, which makes
    // 14.
    size_t length = indent.Size(depth) + 1 + name.size() + 4; // and "/>\r\n" or ">\r\n"
    for (const XmlAttribute* attribute : element.Attributes())
        length += 4 + attribute->StoredName().size() + attribute->StoredValue().size();
    out.Reserve(length);
    out.FillUnchecked(indent.Size(depth), indent.unit);
    out.PutUnchecked('<');
    out.PutUnchecked(name);
    for (const XmlAttribute* attribute : element.Attributes()) {
        out.PutUnchecked(' ');
        out.PutUnchecked(attribute->StoredName());
        out.PutUnchecked('=');
        out.PutUnchecked('"');
        out.PutUnchecked(attribute->StoredValue());
        out.PutUnchecked('"');
    }
}

// Each piece goes through AppendForm, so entities are unescaped and lengths are not known in
// advance, which is why the checked Put calls are used.
void AppendUnescapedStartTag(Output& out, const XmlElement& element, const Indentation& indent,
                             unsigned depth) {
    indent.Append(out, depth);
    out.Put('<');
    AppendForm(out, element.StoredName(), false);
    for (const XmlAttribute* attribute : element.Attributes()) {
        out.Put(' ');
        AppendForm(out, attribute->StoredName(), false);
        out.Put("=\"");
        AppendForm(out, attribute->StoredValue(), false);
        out.Put('"');
    }
}

// The end tag always carries the plain (unescaped) name.
void AppendEndTag(Output& out, const XmlElement& element) {
    out.Put("</");
    AppendForm(out, element.StoredName(), false);
    out.Put('>');
    out.Put(kLineEnd);
}

void AppendComment(Output& out, const XmlComment& comment) {
    out.Put("<!--");
    out.Put(comment.Text());
    out.Put("-->");
    out.Put(kLineEnd);
}

// writeChildren and raw are passed down unchanged, so they apply to the whole subtree.
void Write(Output& out, const XmlElement& element, unsigned depth, bool writeChildren, bool raw) {
    const XmlFormat& format = element.Format();
    const Indentation indent(format);
    // inlineFlags packs two switches: the low byte turns on inline text and the next byte turns on
    // no line break.
    const bool inlineText = (format.inlineFlags & 0xFF) != 0;
    const bool noLineBreak = ((format.inlineFlags >> 8) & 0xFF) != 0;

    if (raw)
        AppendStoredStartTag(out, element, indent, depth);
    else
        AppendUnescapedStartTag(out, element, indent, depth);
    // When children are not written they count as absent below, so an element that has only
    // children closes itself with "/>".
    const size_t children = writeChildren ? element.ChildCount() : 0;
    const size_t texts = element.TextCount();
    const size_t comments = element.CommentCount();
    const size_t cdata = element.CDataCount();
    if (texts == 0 && comments == 0 && cdata == 0 && children == 0) {
        out.Put("/>\r\n");
        return;
    }
    // A lone text item can share the line of its tags.
    const bool oneLine = (inlineText || noLineBreak) && texts == 1 && comments == 0 && cdata == 0 &&
                         element.ChildCount() == 0;
    // On one line the single text follows '>' directly and the end tag follows the text, with no
    // indentation. oneLine checks the element's real ChildCount, not the written count.
    out.Put('>');
    if (!oneLine)
        out.Put(kLineEnd);

    const auto writeComment = [&](const XmlComment& comment) {
        indent.Append(out, depth + 1);
        AppendComment(out, comment);
    };
    const auto writeCData = [&](const XmlCData& section) {
        indent.Append(out, depth + 1);
        out.Put("<![CDATA[");
        out.Put(section.Text());
        out.Put("]]>");
        out.Put(kLineEnd);
    };
    const auto writeText = [&](const XmlText& text, bool indented) {
        if (indented)
            indent.Append(out, depth + 1);
        AppendForm(out, text.StoredText(), raw);
        // With either inline switch set, no line break follows a text, so the next item or the end
        // tag continues on the same line.
        if (!inlineText && !noLineBreak)
            out.Put(kLineEnd);
    };

    if (texts == 0 && comments == 0 && cdata == 0) {
        // Only children: the common case, without the bookkeeping of mixed content.
        for (const XmlElement* child : element.Children())
            Write(out, *child, depth + 1, writeChildren, raw);
        indent.Append(out, depth);
        AppendEndTag(out, element);
        return;
    }

    // Every queue is limited to the written child count. At each child index, comments go first,
    // then texts, then CDATA, all before the child itself.
    MixedQueue<XmlComment> commentQueue(element, &XmlElement::CommentCount, &XmlElement::Comment,
                                        children);
    MixedQueue<XmlText> textQueue(element, &XmlElement::TextCount, &XmlElement::Text, children);
    MixedQueue<XmlCData> cdataQueue(element, &XmlElement::CDataCount, &XmlElement::CData, children);
    for (size_t k = 0; k < children; ++k) {
        commentQueue.TakeUpTo(k, writeComment);
        textQueue.TakeUpTo(k, [&](const XmlText& text) { writeText(text, !inlineText); });
        cdataQueue.TakeUpTo(k, writeCData);
        Write(out, *element.Children()[k], depth + 1, writeChildren, raw);
    }
    // Leftover items come as comments, then CDATA, then texts; texts after the last child stay
    // unindented when either inline switch is set.
    commentQueue.TakeRest(writeComment);
    cdataQueue.TakeRest(writeCData);
    textQueue.TakeRest([&](const XmlText& text) { writeText(text, !inlineText && !noLineBreak); });

    if (!oneLine)
        indent.Append(out, depth);
    AppendEndTag(out, element);
}

} // namespace

void WriteElement(std::string& out, const XmlElement& element, unsigned depth, bool writeChildren,
                  bool raw) {
    Output output(out);
    Write(output, element, depth, writeChildren, raw);
}

std::string XmlDocument::SaveToString(bool raw) {
    // The declaration is replaced by the standard one on every save, whatever was read.
    prolog_.SetDeclaration(kStandardDeclaration);
    std::string text;
    // Reserving the last saved size plus an eighth plus 256 usually lets Output run without
    // regrowing; sizeHint_ only ever grows.
    text.reserve(sizeHint_ + sizeHint_ / 8 + 256);
    {
        // Output lives in its own block so that its destructor trims the padding before text is
        // measured and returned.
        Output out(text);
        out.Put(prolog_.Declaration());
        out.Put(kLineEnd);
        // Prolog comments at position 0 go before the root, and all others follow it in stored
        // order.
        for (size_t i = 0; i < prolog_.CommentCount(); ++i) {
            if (prolog_.Comment(i)->Position() == 0)
                AppendComment(out, *prolog_.Comment(i));
        }
        if (root_)
            Write(out, *root_, 0, true, raw);
        for (size_t i = 0; i < prolog_.CommentCount(); ++i) {
            if (prolog_.Comment(i)->Position() != 0)
                AppendComment(out, *prolog_.Comment(i));
        }
    }
    sizeHint_ = std::max(sizeHint_, text.size());
    return text;
}

int XmlDocument::Save(const std::filesystem::path& fileName, bool raw, int mode) {
    // Any mode other than 0 writes nothing and returns 0.
    if (mode != 0)
        return 0;
    const std::filesystem::path& target = fileName.empty() ? fileName_ : fileName;
    // An empty fileName falls back to the stored name, but only if one was set. The result is 1
    // when the file was written and 0 otherwise.
    if (target.empty() || (fileName.empty() && !hasFileName_))
        return 0;
    try {
        return WriteFileAtomically(target, SaveToString(raw)) ? 1 : 0;
    } catch (const std::exception&) {
        return 0; // out of memory or a file system error: the old file stays as it was
    }
}

} // namespace tesvo
