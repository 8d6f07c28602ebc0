// Times loading, one full walk, saving and destroying data files with this XML
// library and with pugixml, in the same run on the same files, measures the heap each
// tree takes, the first load in a fresh process, and "tesvo-cli view" (the teachers
// view) against pugixml's parse-and-walk, and prints each figure as a ratio to
// pugixml's. Then the cost per attribute of one element with 100,000 and 1,000,000
// attributes. Usage: tesvo-bench-xml [--runs N] FILE...
//
// Times are processor time of the benchmark's thread (system time for page faults
// and file writes included), best of the runs; the median is shown for loading.
// Fresh processes are timed by their own processor time (children's rusage).
//
// Memory is counted by routing every allocation of both libraries (operator new for
// this library, pugixml's allocation hooks for pugixml) through malloc with its usable
// size recorded, in a fresh process per library and file. The figures leave out
// malloc's own bookkeeping (about 8 bytes per block), so the block count is reported too.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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
    Timings load, walk, saveToMemory, saveToFile, destroy;
    Memory memory;
    WalkResult walked;
    size_t savedBytes = 0;
    double firstLoad = 0; // in a fresh process
    double view = 0;      // "tesvo-cli view" or pugixml's parse-and-walk, fresh process
};

double Mb(size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Runs a command and gives the processor time it took (user and system), or -1.
double ChildSeconds(const std::vector<std::string>& command) {
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    std::fflush(stdout); // the child must not write out this process's buffered lines
    const pid_t child = fork();
    if (child == 0) {
        if (FILE* quiet = std::freopen("/dev/null", "w", stdout))
            (void)quiet;
        std::vector<char*> argv;
        for (const std::string& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", command[0].c_str());
        return -1;
    }
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
           seconds(before.ru_stime);
}

const std::string& Self() {
    static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return self;
}

// The first load of a process (fresh heap, no warm pages), timed inside that process.
int PrintFirstLoad(const std::string& library, const std::filesystem::path& file) {
    double seconds;
    if (library == "tesvo") {
        std::unique_ptr<tesvo::XmlDocument> document;
        seconds = Seconds([&] { document = std::make_unique<tesvo::XmlDocument>(file); });
    } else {
        pugi::xml_document document;
        seconds = Seconds([&] { document.load_file(file.c_str()); });
    }
    std::printf("%.9f\n", seconds);
    return 0;
}

double FirstLoadInFreshProcess(const std::string& library, const std::filesystem::path& file) {
    const std::string command =
        "'" + Self() + "' --first-load " + library + " '" + file.string() + "'";
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        double seconds = -1;
        std::fflush(stdout);
        if (FILE* pipe = popen(command.c_str(), "r")) {
            if (std::fscanf(pipe, "%lf", &seconds) != 1)
                std::fprintf(stderr, "no time from %s\n", command.c_str());
            pclose(pipe);
        }
        if (seconds >= 0 && (best < 0 || seconds < best))
            best = seconds;
    }
    return best;
}

// What a process that only reads the file and walks it with pugixml does: the match
// for "tesvo-cli view" (which reads, builds the tree and computes every teacher).
int PugiParseAndWalk(const std::filesystem::path& file) {
    pugi::xml_document document;
    if (!document.load_file(file.c_str()))
        return 1;
    WalkResult walked;
    Walk(document.document_element(), walked);
    std::printf("%zu %lld\n", walked.elements, walked.numbers);
    return 0;
}

double BestOf(int runs, const std::vector<std::string>& command) {
    double best = -1;
    for (int run = 0; run < runs; ++run) {
        const double seconds = ChildSeconds(command);
        if (seconds >= 0 && (best < 0 || seconds < best))
            best = seconds;
    }
    return best;
}

std::string CliPath() {
    return (std::filesystem::path(Self()).parent_path().parent_path() / "src/cli/tesvo-cli")
        .string();
}

void Report(const char* name, const LibraryFigures& f, size_t fileSize, const char* fileNote) {
    std::printf("  %-8s load %7.3f s (median %7.3f)  walk %6.3f s  save to memory %6.3f s  "
                "save to file %6.3f s %s  destroy %6.3f s\n",
                name, f.load.Best(), f.load.Median(), f.walk.Best(), f.saveToMemory.Best(),
                f.saveToFile.Best(), fileNote, f.destroy.Best());
    std::printf("  %-8s first load in a fresh process %7.3f s; %s %7.3f s\n", "", f.firstLoad,
                std::strcmp(name, "tesvo") == 0 ? "tesvo-cli view" : "parse-and-walk", f.view);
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
        ours.destroy.Add(Seconds([&] { document.reset(); }));
    }
    ours.memory = MeasureInFreshProcess("tesvo", file);
    ours.firstLoad = FirstLoadInFreshProcess("tesvo", file);
    ours.view = BestOf(3, {CliPath(), "view", file.string()});

    for (int run = 0; run < runs; ++run) {
        auto document = std::make_unique<pugi::xml_document>();
        pugi.load.Add(Seconds([&] {
            if (!document->load_file(file.c_str()))
                std::fprintf(stderr, "pugixml cannot load %s\n", file.c_str());
        }));
        WalkResult walked;
        pugi.walk.Add(Seconds([&] { Walk(document->document_element(), walked); }));
        pugi.walked = walked;
        StringWriter writer;
        writer.text.reserve(fileSize + fileSize / 8);
        pugi.saveToMemory.Add(Seconds([&] { document->save(writer, "\t"); }));
        pugi.savedBytes = writer.text.size();
        pugi.saveToFile.Add(Seconds([&] { document->save_file(out.c_str(), "\t"); }));
        pugi.destroy.Add(Seconds([&] { document.reset(); }));
    }
    pugi.memory = MeasureInFreshProcess("pugixml", file);
    pugi.firstLoad = FirstLoadInFreshProcess("pugixml", file);
    pugi.view = BestOf(3, {Self(), "--parse-and-walk", file.string()});
    std::filesystem::remove(out);

    std::printf("%s: %.1f MB, %zu elements, best of %d runs\n", file.c_str(), Mb(fileSize),
                ours.walked.elements, runs);
    Report("tesvo", ours, fileSize, "(temporary file, fsync, rename)");
    Report("pugixml", pugi, fileSize, "(plain write)");
    std::printf("  ratio    load %.2f x pugixml (goal 1.2), first load %.2f x (1.3), "
                "save to memory %.2f x (0.9), save to file %.2f x (0.9), destroy %.2f x (1.5), "
                "cli view %.2f x parse-and-walk (1.5), walk %.2f x\n",
                ours.load.Best() / pugi.load.Best(), ours.firstLoad / pugi.firstLoad,
                ours.saveToMemory.Best() / pugi.saveToMemory.Best(),
                ours.saveToFile.Best() / pugi.saveToFile.Best(),
                ours.destroy.Best() / pugi.destroy.Best(), ours.view / pugi.view,
                ours.walk.Best() / pugi.walk.Best());
    std::printf("  tree bytes / file bytes %.2f (goal 2.5; pugixml %.2f)\n",
                static_cast<double>(ours.memory.added) / fileSize,
                static_cast<double>(pugi.memory.added) / fileSize);
    if (ours.walked.elements != pugi.walked.elements ||
        ours.walked.valueBytes != pugi.walked.valueBytes)
        std::printf("  note: the walks differ (%zu/%zu elements, %zu/%zu value bytes)\n",
                    ours.walked.elements, pugi.walked.elements, ours.walked.valueBytes,
                    pugi.walked.valueBytes);
}

// One element with `count` attributes: the cost per attribute must not grow with the
// count.
void BenchManyAttributes(size_t count, int runs) {
    std::string text = "<?xml version=\"1.0\"?>\r\n<root";
    for (size_t i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"" + std::to_string(i % 100) + "\"";
    text += "/>\r\n";
    Timings ours, pugi;
    for (int run = 0; run < runs; ++run) {
        ours.Add(Seconds([&] {
            tesvo::XmlDocument document(text, tesvo::XmlDocument::FromText);
            if (!document.GetRoot() || document.GetRoot()->AttributeCount() != count)
                std::fprintf(stderr, "attributes lost\n");
        }));
        pugi.Add(Seconds([&] {
            pugi::xml_document document;
            document.load_buffer(text.data(), text.size());
        }));
    }
    std::printf("one element, %7zu attributes (%.1f MB): load %.1f ns per attribute "
                "(pugixml %.1f ns)\n",
                count, Mb(text.size()), ours.Best() * 1e9 / count, pugi.Best() * 1e9 / count);
}

} // namespace

int main(int argc, char** argv) {
    pugi::set_memory_management_functions(CountedAllocate, CountedFree);
    if (argc == 4 && std::strcmp(argv[1], "--memory") == 0)
        return PrintLoadMemory(argv[2], tesvo::PathFromUtf8(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "--first-load") == 0)
        return PrintFirstLoad(argv[2], tesvo::PathFromUtf8(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "--parse-and-walk") == 0)
        return PugiParseAndWalk(tesvo::PathFromUtf8(argv[2]));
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
    BenchManyAttributes(100000, runs);
    BenchManyAttributes(1000000, runs);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("process peak resident set: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
