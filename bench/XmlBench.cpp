// Times loading, one full walk and saving of data files with this XML library and
// with pugixml, in the same run on the same files, and measures the heap each tree
// takes. Usage: tesvo-bench-xml [--runs N] FILE...
//
// Times are processor time of the benchmark's thread (system time for page faults
// and file writes included), best of the runs; the median is shown for loading.
//
// Memory is counted by routing every allocation of both libraries (operator new for
// this library, pugixml's allocation hooks for pugixml) through malloc with its usable
// size recorded, in a fresh process per library and file. The figures leave out
// malloc's own bookkeeping (about 8 bytes per block), so the block count is reported too.
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "base/Files.h"
#include "base/Text.h"
#include "xml/Xml.h"

namespace {

struct HeapCounter {
    size_t inUse = 0;
    size_t peak = 0;
    size_t blocks = 0;
};
HeapCounter heap;

void* CountedAllocate(size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block)
        return nullptr;
    heap.inUse += malloc_usable_size(block);
    heap.peak = std::max(heap.peak, heap.inUse);
    ++heap.blocks;
    return block;
}

void CountedFree(void* block) {
    if (!block)
        return;
    heap.inUse -= malloc_usable_size(block);
    --heap.blocks;
    std::free(block);
}

} // namespace

void* operator new(size_t size) {
    if (void* block = CountedAllocate(size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* block) noexcept {
    CountedFree(block);
}
void operator delete[](void* block) noexcept {
    CountedFree(block);
}
void operator delete(void* block, size_t) noexcept {
    CountedFree(block);
}
void operator delete[](void* block, size_t) noexcept {
    CountedFree(block);
}

namespace {

// Processor time of this thread: on a shared machine wall time measures the neighbours.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Seconds(const std::function<void()>& work) {
    const double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

struct Timings {
    std::vector<double> runs;
    void Add(double seconds) { runs.push_back(seconds); }
    double Best() const { return *std::min_element(runs.begin(), runs.end()); }
    double Median() const {
        std::vector<double> sorted = runs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

struct Memory {
    size_t added = 0;  // heap held by the loaded document
    size_t peak = 0;   // most heap held during the load (text buffer included)
    size_t blocks = 0; // heap blocks held by the loaded document
};

template <class Load> Memory MeasureLoad(Load load) {
    const size_t before = heap.inUse;
    const size_t blocksBefore = heap.blocks;
    heap.peak = heap.inUse;
    auto document = load();
    Memory memory{heap.inUse - before, heap.peak - before, heap.blocks - blocksBefore};
    return memory;
}

// Loads the file once in this process, which has loaded nothing before, and prints
// the memory figures (a library may keep freed memory for reuse, which would hide
// what a second load takes).
int PrintLoadMemory(const std::string& library, const std::filesystem::path& file) {
    Memory memory;
    if (library == "tesvo") {
        memory = MeasureLoad([&] { return std::make_unique<tesvo::XmlDocument>(file); });
    } else {
        memory = MeasureLoad([&] {
            auto document = std::make_unique<pugi::xml_document>();
            document->load_file(file.c_str());
            return document;
        });
    }
    std::printf("%zu %zu %zu\n", memory.added, memory.peak, memory.blocks);
    return 0;
}

Memory MeasureInFreshProcess(const std::string& library, const std::filesystem::path& file) {
    static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --memory " + library + " '" + file.string() + "'";
    Memory memory;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        if (std::fscanf(pipe, "%zu %zu %zu", &memory.added, &memory.peak, &memory.blocks) != 3)
            std::fprintf(stderr, "no memory figures from %s\n", command.c_str());
        pclose(pipe);
    }
    return memory;
}

// The walk the program does when it shows every teacher: every element, every value
// read as text and as a number.
struct WalkResult {
    size_t elements = 0;
    size_t valueBytes = 0;
    long long numbers = 0;
};

void Walk(const tesvo::XmlElement& element, WalkResult& result) {
    ++result.elements;
    for (const tesvo::XmlAttribute* attribute : element.Attributes()) {
        result.valueBytes += attribute->GetValue().size();
        result.numbers += attribute->GetInt();
    }
    for (const tesvo::XmlElement* child : element.Children())
        Walk(*child, result);
}

void Walk(const pugi::xml_node& node, WalkResult& result) {
    ++result.elements;
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        result.valueBytes += std::strlen(attribute.value());
        result.numbers += attribute.as_int();
    }
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element)
            Walk(child, result);
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

struct LibraryFigures {
    Timings load, walk, saveToMemory, saveToFile;
    Memory memory;
    WalkResult walked;
    size_t savedBytes = 0;
};

double Mb(size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void Report(const char* name, const LibraryFigures& f, size_t fileSize, const char* fileNote) {
    std::printf("  %-8s load %7.3f s (median %7.3f)  walk %6.3f s  save to memory %6.3f s  "
                "save to file %6.3f s %s\n",
                name, f.load.Best(), f.load.Median(), f.walk.Best(), f.saveToMemory.Best(),
                f.saveToFile.Best(), fileNote);
    std::printf("  %-8s tree %8.1f MB = %4.2f x file, %zu blocks (%.1f per element); peak during "
                "load %8.1f MB = %4.2f x file\n",
                "", Mb(f.memory.added), static_cast<double>(f.memory.added) / fileSize,
                f.memory.blocks, static_cast<double>(f.memory.blocks) / f.walked.elements,
                Mb(f.memory.peak), static_cast<double>(f.memory.peak) / fileSize);
}

void BenchFile(const std::filesystem::path& file, int runs) {
    const size_t fileSize = std::filesystem::file_size(file);
    const std::filesystem::path out = std::filesystem::path(file).concat(".bench-out");
    LibraryFigures ours, pugi;

    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<tesvo::XmlDocument> document;
        ours.load.Add(Seconds([&] { document = std::make_unique<tesvo::XmlDocument>(file); }));
        WalkResult walked;
        ours.walk.Add(Seconds([&] { Walk(*document->GetRoot(), walked); }));
        ours.walked = walked;
        std::string text;
        ours.saveToMemory.Add(Seconds([&] { text = document->SaveToString(); }));
        ours.savedBytes = text.size();
        text = std::string();
        ours.saveToFile.Add(Seconds([&] {
            if (document->Save(out) != 1)
                std::fprintf(stderr, "save failed\n");
        }));
    }
    ours.memory = MeasureInFreshProcess("tesvo", file);

    for (int run = 0; run < runs; ++run) {
        pugi::xml_document document;
        pugi.load.Add(Seconds([&] {
            if (!document.load_file(file.c_str()))
                std::fprintf(stderr, "pugixml cannot load %s\n", file.c_str());
        }));
        WalkResult walked;
        pugi.walk.Add(Seconds([&] { Walk(document.document_element(), walked); }));
        pugi.walked = walked;
        StringWriter writer;
        writer.text.reserve(fileSize + fileSize / 8);
        pugi.saveToMemory.Add(Seconds([&] { document.save(writer, "\t"); }));
        pugi.savedBytes = writer.text.size();
        pugi.saveToFile.Add(Seconds([&] { document.save_file(out.c_str(), "\t"); }));
    }
    pugi.memory = MeasureInFreshProcess("pugixml", file);
    std::filesystem::remove(out);

    std::printf("%s: %.1f MB, %zu elements, best of %d runs\n", file.c_str(), Mb(fileSize),
                ours.walked.elements, runs);
    Report("tesvo", ours, fileSize, "(temporary file, fsync, rename)");
    Report("pugixml", pugi, fileSize, "(plain write)");
    std::printf("  ratio    load %.2f x pugixml, save to memory %.2f x, walk %.2f x\n",
                ours.load.Best() / pugi.load.Best(),
                ours.saveToMemory.Best() / pugi.saveToMemory.Best(),
                ours.walk.Best() / pugi.walk.Best());
    if (ours.walked.elements != pugi.walked.elements ||
        ours.walked.valueBytes != pugi.walked.valueBytes)
        std::printf("  note: the walks differ (%zu/%zu elements, %zu/%zu value bytes)\n",
                    ours.walked.elements, pugi.walked.elements, ours.walked.valueBytes,
                    pugi.walked.valueBytes);
}

} // namespace

int main(int argc, char** argv) {
    pugi::set_memory_management_functions(CountedAllocate, CountedFree);
    if (argc == 4 && std::strcmp(argv[1], "--memory") == 0)
        return PrintLoadMemory(argv[2], tesvo::PathFromUtf8(argv[3]));
    int runs = 5;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, tesvo::ParseInt32(argv[++i]));
        else
            files.push_back(tesvo::PathFromUtf8(argv[i]));
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: tesvo-bench-xml [--runs N] FILE...\n");
        return 2;
    }
    for (const auto& file : files)
        BenchFile(file, runs);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("process peak resident set: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
