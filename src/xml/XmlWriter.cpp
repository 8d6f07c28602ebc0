#include <algorithm>
#include <cstring>
#include <exception>

#include "base/Files.h"
#include "xml/Xml.h"

namespace tesvo {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kStandardDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

struct Indentation {
    char unit;
    uint32_t count;

    explicit Indentation(const XmlFormat& format)
        : unit((format.indentWithSpaces & 0xFF) != 0 ? ' ' : '\t'),
          count(std::min<uint32_t>(format.indentCount, 50)) {}

    void Append(std::string& out, unsigned depth) const {
        out.append(static_cast<size_t>(depth) * count, unit);
    }
};

void AppendForm(std::string& out, std::string_view stored, bool raw) {
    if (raw || stored.find('&') == std::string_view::npos)
        out += stored;
    else
        out += Unescape(stored);
}

// The comments, texts or CDATA sections of an element in the order the writer takes
// them: each goes out before the child whose index is its position, items of the same
// position keep their order, and items positioned past the last child come at the end.
template <class Item> class MixedQueue {
public:
    MixedQueue(const XmlElement& element, size_t (XmlElement::*count)() const,
               const Item* (XmlElement::*item)(size_t) const, size_t childrenWritten)
        : element_(element), item_(item), size_((element.*count)()), limit_(childrenWritten) {
        bool inOrder = true;
        for (size_t i = 1; i < size_ && inOrder; ++i)
            inOrder = Key(i - 1) <= Key(i);
        if (inOrder)
            return;
        order_.resize(size_);
        for (size_t i = 0; i < size_; ++i)
            order_[i] = i;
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
    size_t Key(size_t i) const { return std::min<size_t>(Get(i)->Position(), limit_); }
    size_t At(size_t rank) const { return order_.empty() ? rank : order_[rank]; }

    const XmlElement& element_;
    const Item* (XmlElement::*item_)(size_t) const;
    size_t size_;
    size_t limit_;
    size_t next_ = 0;
    std::vector<size_t> order_;
};

// "<name a="v" b="w"" in stored form. The tag is measured first and copied in one go:
// most of a data file is such tags.
void AppendStoredStartTag(std::string& out, const XmlElement& element) {
    const std::string_view name = element.StoredName();
    size_t length = 1 + name.size();
    for (const XmlAttribute* attribute : element.Attributes())
        length += 4 + attribute->StoredName().size() + attribute->StoredValue().size();
    const size_t start = out.size();
    out.resize(start + length);
    char* at = &out[start];
    const auto copy = [&at](std::string_view text) {
        if (!text.empty()) // an empty stored text may have no characters at all
            std::memcpy(at, text.data(), text.size());
        at += text.size();
    };
    *at++ = '<';
    copy(name);
    for (const XmlAttribute* attribute : element.Attributes()) {
        *at++ = ' ';
        copy(attribute->StoredName());
        *at++ = '=';
        *at++ = '"';
        copy(attribute->StoredValue());
        *at++ = '"';
    }
}

void AppendUnescapedStartTag(std::string& out, const XmlElement& element) {
    out += '<';
    AppendForm(out, element.StoredName(), false);
    for (const XmlAttribute* attribute : element.Attributes()) {
        out += ' ';
        AppendForm(out, attribute->StoredName(), false);
        out += "=\"";
        AppendForm(out, attribute->StoredValue(), false);
        out += '"';
    }
}

// The end tag always carries the plain (unescaped) name.
void AppendEndTag(std::string& out, const XmlElement& element) {
    out += "</";
    AppendForm(out, element.StoredName(), false);
    out += '>';
    out += kLineEnd;
}

void AppendComment(std::string& out, const XmlComment& comment) {
    out += "<!--";
    out += comment.Text();
    out += "-->";
    out += kLineEnd;
}

} // namespace

void WriteElement(std::string& out, const XmlElement& element, unsigned depth, bool writeChildren,
                  bool raw) {
    const XmlFormat& format = element.Format();
    const Indentation indent(format);
    const bool inlineText = (format.inlineFlags & 0xFF) != 0;
    const bool noLineBreak = ((format.inlineFlags >> 8) & 0xFF) != 0;

    indent.Append(out, depth);
    if (raw)
        AppendStoredStartTag(out, element);
    else
        AppendUnescapedStartTag(out, element);
    const size_t children = writeChildren ? element.ChildCount() : 0;
    const size_t texts = element.TextCount();
    const size_t comments = element.CommentCount();
    const size_t cdata = element.CDataCount();
    if (texts == 0 && comments == 0 && cdata == 0 && children == 0) {
        out += "/>";
        out += kLineEnd;
        return;
    }
    // A lone text item can share the line of its tags.
    const bool oneLine = (inlineText || noLineBreak) && texts == 1 && comments == 0 && cdata == 0 &&
                         element.ChildCount() == 0;
    out += '>';
    if (!oneLine)
        out += kLineEnd;

    const auto writeComment = [&](const XmlComment& comment) {
        indent.Append(out, depth + 1);
        AppendComment(out, comment);
    };
    const auto writeCData = [&](const XmlCData& section) {
        indent.Append(out, depth + 1);
        out += "<![CDATA[";
        out += section.Text();
        out += "]]>";
        out += kLineEnd;
    };
    const auto writeText = [&](const XmlText& text, bool indented) {
        if (indented)
            indent.Append(out, depth + 1);
        AppendForm(out, text.StoredText(), raw);
        if (!inlineText && !noLineBreak)
            out += kLineEnd;
    };

    if (texts == 0 && comments == 0 && cdata == 0) {
        // Only children: the common case, without the bookkeeping of mixed content.
        for (const XmlElement* child : element.Children())
            WriteElement(out, *child, depth + 1, writeChildren, raw);
        indent.Append(out, depth);
        AppendEndTag(out, element);
        return;
    }

    MixedQueue<XmlComment> commentQueue(element, &XmlElement::CommentCount, &XmlElement::Comment,
                                        children);
    MixedQueue<XmlText> textQueue(element, &XmlElement::TextCount, &XmlElement::Text, children);
    MixedQueue<XmlCData> cdataQueue(element, &XmlElement::CDataCount, &XmlElement::CData, children);
    for (size_t k = 0; k < children; ++k) {
        commentQueue.TakeUpTo(k, writeComment);
        textQueue.TakeUpTo(k, [&](const XmlText& text) { writeText(text, !inlineText); });
        cdataQueue.TakeUpTo(k, writeCData);
        WriteElement(out, *element.Children()[k], depth + 1, writeChildren, raw);
    }
    commentQueue.TakeRest(writeComment);
    cdataQueue.TakeRest(writeCData);
    textQueue.TakeRest([&](const XmlText& text) { writeText(text, !inlineText && !noLineBreak); });

    if (!oneLine)
        indent.Append(out, depth);
    AppendEndTag(out, element);
}

std::string XmlDocument::SaveToString(bool raw) {
    prolog_.SetDeclaration(kStandardDeclaration);
    std::string out;
    out.reserve(sizeHint_ + sizeHint_ / 8 + 256);
    out += prolog_.Declaration();
    out += kLineEnd;
    for (size_t i = 0; i < prolog_.CommentCount(); ++i) {
        if (prolog_.Comment(i)->Position() == 0)
            AppendComment(out, *prolog_.Comment(i));
    }
    if (root_)
        WriteElement(out, *root_, 0, true, raw);
    for (size_t i = 0; i < prolog_.CommentCount(); ++i) {
        if (prolog_.Comment(i)->Position() != 0)
            AppendComment(out, *prolog_.Comment(i));
    }
    sizeHint_ = std::max(sizeHint_, out.size());
    return out;
}

int XmlDocument::Save(const std::filesystem::path& fileName, bool raw, int mode) {
    if (mode != 0)
        return 0;
    const std::filesystem::path& target = fileName.empty() ? fileName_ : fileName;
    if (target.empty() || (fileName.empty() && !hasFileName_))
        return 0;
    try {
        return WriteFileAtomically(target, SaveToString(raw)) ? 1 : 0;
    } catch (const std::exception&) {
        return 0; // out of memory or a file system error: the old file stays as it was
    }
}

} // namespace tesvo
