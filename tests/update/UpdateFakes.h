#pragma once
// An update server, a file system and a window side in memory, for driving the
// updater's decisions without a network or Windows. Every part can be told to fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "update/Digest.h"
#include "update/Http.h"
#include "update/UpdateFiles.h"
#include "update/UpdateProgress.h"

namespace tesvo::test {

// A stand-in for SHA-1: 40 upper-case hexadecimal digits that differ for different
// contents (FNV-1a, widened). The fakes use it wherever the system would hash.
inline std::string FakeDigest(const std::string& bytes) {
    uint64_t hash = 1469598103934665603ull;
    std::string digest;
    for (int round = 0; digest.size() < 40; ++round) {
        for (char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
        hash ^= static_cast<uint64_t>(round + 1);
        hash *= 1099511628211ull;
        unsigned char part[8];
        for (int i = 0; i < 8; ++i)
            part[i] = static_cast<unsigned char>(hash >> (8 * i));
        digest += DigestToHex(part, 8);
    }
    return digest.substr(0, 40);
}

inline std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

inline std::string HashList(const std::string& digest) {
    return "[Hash]\r\n1=" + digest + "\r\n";
}

// One scripted answer of the server.
struct FakeReply {
    FakeReply() = default;
    FakeReply(int status, std::string body) : status(status), body(std::move(body)) {}

    int status = 200;
    std::string body;
    bool sendLength = true;
    std::string location;
    // The body's reads fail from this offset on (a broken connection).
    std::optional<size_t> failReadAt;
    // Only the first read fails, and only while decoding (a body the decoder refuses).
    bool decoderRefuses = false;
};

class FakeHttp final : public HttpClient {
public:
    std::map<std::string, FakeReply> replies; // by address; others get no answer
    std::vector<std::string> requests;        // every GET, in order
    int decodingStops = 0;

    std::unique_ptr<HttpResponse> Get(const std::string& url) override {
        requests.push_back(url);
        const auto found = replies.find(url);
        if (found == replies.end())
            return nullptr;
        return std::make_unique<Response>(found->second, *this);
    }

    size_t Count(const std::string& url) const {
        size_t count = 0;
        for (const std::string& request : requests)
            count += request == url ? 1 : 0;
        return count;
    }

private:
    class Response final : public HttpResponse {
    public:
        Response(FakeReply reply, FakeHttp& owner) : reply_(std::move(reply)), owner_(owner) {}
        int Status() const override { return reply_.status; }
        std::optional<uint64_t> ContentLength() const override {
            if (!reply_.sendLength)
                return std::nullopt;
            return reply_.body.size();
        }
        std::string Location() const override { return reply_.location; }
        bool Read(char* buffer, size_t capacity, size_t& got) override {
            got = 0;
            if (reply_.decoderRefuses && decoding_)
                return false;
            if (reply_.failReadAt && offset_ >= *reply_.failReadAt)
                return false;
            size_t count = std::min(capacity, reply_.body.size() - offset_);
            if (reply_.failReadAt)
                count = std::min(count, *reply_.failReadAt - offset_);
            std::copy_n(reply_.body.data() + offset_, count, buffer);
            offset_ += count;
            got = count;
            return true;
        }
        bool Decoding() const override { return decoding_; }
        void StopDecoding() override {
            decoding_ = false;
            ++owner_.decodingStops;
        }

    private:
        FakeReply reply_;
        FakeHttp& owner_;
        size_t offset_ = 0;
        bool decoding_ = true;
    };
};

class FakeFiles final : public UpdateFileSystem {
public:
    std::map<std::string, std::string> files; // by path as text
    std::set<std::string> failingRemoves;
    std::set<std::pair<std::string, std::string>> failingMoves; // (from, to)
    std::vector<std::string> log; // "remove:", "move:from>to", "append:"
    std::filesystem::path temp = "/tmp";

    // The path as text with "/" between its parts, whichever separator the system joins with.
    static std::string Key(const std::filesystem::path& path) {
        std::string key = PathToUtf8(path);
        for (char& c : key)
            if (c == '\\')
                c = '/';
        return key;
    }
    bool Has(const std::filesystem::path& path) const { return files.count(Key(path)) > 0; }
    const std::string& At(const std::filesystem::path& path) const { return files.at(Key(path)); }
    void Put(const std::filesystem::path& path, std::string bytes) {
        files[Key(path)] = std::move(bytes);
    }

    std::optional<std::string> Sha1Hex(const std::filesystem::path& file) override {
        const auto found = files.find(Key(file));
        if (found == files.end())
            return std::nullopt;
        return FakeDigest(found->second);
    }
    std::optional<std::string> ReadText(const std::filesystem::path& file) override {
        const auto found = files.find(Key(file));
        if (found == files.end())
            return std::nullopt;
        return found->second;
    }
    bool Remove(const std::filesystem::path& file) override {
        log.push_back("remove:" + Key(file));
        if (failingRemoves.count(Key(file)) && Has(file))
            return false;
        files.erase(Key(file));
        return true;
    }
    bool Append(const std::filesystem::path& file, std::string_view bytes) override {
        log.push_back("append:" + Key(file));
        files[Key(file)].append(bytes);
        return true;
    }
    bool Move(const std::filesystem::path& from, const std::filesystem::path& to) override {
        log.push_back("move:" + Key(from) + ">" + Key(to));
        if (failingMoves.count({Key(from), Key(to)}) || !Has(from))
            return false;
        // A file that cannot be deleted cannot be replaced either.
        if (failingRemoves.count(Key(to)) && Has(to))
            return false;
        files[Key(to)] = files[Key(from)];
        files.erase(Key(from));
        return true;
    }
    std::filesystem::path TemporaryFolder() override { return temp; }
};

class FakeProgress final : public UpdateProgress {
public:
    std::vector<std::pair<size_t, size_t>> overall;
    std::vector<unsigned> filePercents;
    std::vector<std::string> texts;
    std::vector<std::pair<uint64_t, uint64_t>> taskbar;

    void SetOverall(size_t done, size_t count) override { overall.emplace_back(done, count); }
    void SetFilePercent(unsigned percent) override { filePercents.push_back(percent); }
    void SetDownloadText(const std::string& text) override { texts.push_back(text); }
    void SetTaskbarProgress(uint64_t completed, uint64_t total) override {
        taskbar.emplace_back(completed, total);
    }
};

// Bytes that look like a program of `size` bytes, different for each `seed`.
inline std::string ProgramBytes(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    uint32_t state = 2463534242u + seed;
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state & 0xFF);
    }
    return bytes;
}

} // namespace tesvo::test
