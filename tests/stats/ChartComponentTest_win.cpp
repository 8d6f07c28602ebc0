// The program's chart component hosted by the control host "AX" as the statistics
// window hosts it: made from its class identifier, set up through its own interface,
// reading the chart and style its movie URL names, following its host's size, and
// let go when the host goes.
#include "charts/ChartComponent_win.h"

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "axhost/AxHost_win.h"
#include "base/Files.h"
#include "charts/ChartWindow_win.h"

namespace tesvo {
namespace {

namespace fs = std::filesystem;
using charts::ChartComponentState;
using charts::IChartComponent;

// The chart of two periods the statistics window writes.
constexpr const char* kTwoPeriods = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<chart>
  <chart_type>column</chart_type>
  <chart_value as_percentage="1" />
  <chart_data>
    <row>
      <null />
      <string label="2009-2010">2009-2010</string>
      <string label="2010-2011">2010-2011</string>
    </row>
    <row>
      <string>Results</string>
      <number label="2009-2010">2.5</number>
      <number label="2010-2011">6.3</number>
    </row>
  </chart_data>
  <chart_transition type="spin" order="category" delay="0.2" duration="1.0" />
</chart>
)";

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// "file://" and the path with forward slashes, as the chart writer makes them.
std::string FileUrl(const fs::path& path) {
    std::string text = PathToUtf8(path);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return "file://" + text;
}

class ChartComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterAxHostClass(GetModuleHandleW(nullptr)));
        ASSERT_TRUE(registration_.Registered());
        parent_ =
            CreateWindowExW(0, L"STATIC", L"chart test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                            600, 500, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(WriteFileBytes(folder_ / "chart.xml", kTwoPeriods));
    }
    void TearDown() override {
        DestroyWindow(parent_);
        Pump();
    }
    std::string MovieUrl(const std::string& xmlFile) const {
        return FileUrl(folder_ / "charts" / "charts.swf") +
               "?library_path=" + FileUrl(folder_ / "charts" / ".") +
               "&xml_source=" + FileUrl(folder_ / xmlFile);
    }
    HWND Host(const std::string& url, COLORREF background = RGB(255, 255, 255)) {
        return charts::CreateChartWindow(parent_, 902, background, RECT{10, 20, 410, 320}, url);
    }
    static ChartComponentState StateOf(HWND host) {
        ChartComponentState state;
        IChartComponent* chart = nullptr;
        EXPECT_EQ(AxQuery(host, charts::kChartComponentInterface, &chart), S_OK);
        if (chart) {
            EXPECT_EQ(chart->GetState(&state), S_OK);
            chart->Release();
        }
        return state;
    }
    static HWND Canvas(HWND host) { return GetWindow(host, GW_CHILD); }

    charts::ChartComponentRegistration registration_;
    test::ScratchFolder folder_;
    HWND parent_ = nullptr;
};

TEST_F(ChartComponentTest, TheHostMakesTheComponentWhichReadsAndDrawsTheChartOfItsUrl) {
    const std::string url = MovieUrl("chart.xml");
    HWND host = Host(url, RGB(0x12, 0x34, 0x56));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(GetDlgItem(parent_, 902), host);
    UpdateWindow(parent_);
    Pump();
    const ChartComponentState state = StateOf(host);
    EXPECT_EQ(state.background, 0x123456u); // the COLORREF's red and blue exchanged
    EXPECT_EQ(state.chartRead, 1);
    EXPECT_EQ(std::wstring(state.type), L"column");
    EXPECT_EQ(state.categories, 2);
    EXPECT_EQ(state.series, 1);
    EXPECT_EQ(state.width, 400);
    EXPECT_EQ(state.height, 300);
    EXPECT_GT(state.primitives, 2);
    EXPECT_GE(state.paints, 1);
    // The component's window fills the host, and tells what it read.
    HWND canvas = Canvas(host);
    ASSERT_NE(canvas, nullptr);
    RECT place{};
    GetClientRect(canvas, &place);
    EXPECT_EQ(place.right, 400);
    EXPECT_EQ(place.bottom, 300);
    wchar_t text[64] = {};
    GetWindowTextW(canvas, text, 64);
    EXPECT_EQ(std::wstring(text), L"column|2|1");

    IChartComponent* chart = nullptr;
    ASSERT_EQ(AxQuery(host, charts::kChartComponentInterface, &chart), S_OK);
    BSTR movie = nullptr;
    EXPECT_EQ(chart->GetMovie(&movie), S_OK);
    EXPECT_EQ(std::wstring(movie, SysStringLen(movie)), std::wstring(url.begin(), url.end()));
    SysFreeString(movie);
    chart->Release();
}

TEST_F(ChartComponentTest, MoviesWithoutAReadableChartLeaveTheAreaBlank) {
    ASSERT_TRUE(WriteFileBytes(folder_ / "other.xml", "<?xml version=\"1.0\" ?><root><a/></root>"));
    const struct {
        const char* name;
        std::string url;
    } cases[] = {
        {"no movie yet", ""},
        {"a missing chart file", MovieUrl("missing.xml")},
        {"a file that is no chart", MovieUrl("other.xml")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND host = Host(c.url);
        ASSERT_NE(host, nullptr);
        UpdateWindow(parent_);
        Pump();
        const ChartComponentState state = StateOf(host);
        EXPECT_EQ(state.chartRead, 0);
        EXPECT_EQ(state.primitives, 0);
        EXPECT_EQ(state.background, 0xFFFFFFu);
        EXPECT_GE(state.paints, 1); // the background alone
        wchar_t text[16] = {L'x'};
        GetWindowTextW(Canvas(host), text, 16);
        EXPECT_EQ(std::wstring(text), L"");
    }
}

TEST_F(ChartComponentTest, TheComponentFollowsItsHostsSizeAndIsReplacedWithTheSameId) {
    HWND host = Host(MovieUrl("chart.xml"));
    ASSERT_NE(host, nullptr);
    MoveWindow(host, 0, 0, 300, 150, TRUE);
    Pump();
    ChartComponentState state = StateOf(host);
    EXPECT_EQ(state.width, 300);
    EXPECT_EQ(state.height, 150);
    EXPECT_GT(state.primitives, 2);
    // A second host of the same id takes the first one's place.
    HWND second = Host(MovieUrl("chart.xml"));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(IsWindow(host));
    EXPECT_EQ(GetDlgItem(parent_, 902), second);
}

TEST_F(ChartComponentTest, TheComponentGoesWithItsHost) {
    HWND host = Host(MovieUrl("chart.xml"));
    ASSERT_NE(host, nullptr);
    IChartComponent* chart = nullptr;
    ASSERT_EQ(AxQuery(host, charts::kChartComponentInterface, &chart), S_OK);
    HWND canvas = Canvas(host);
    EXPECT_TRUE(IsWindow(canvas));
    DestroyWindow(host);
    // The host let its references go and took the component's window down with it;
    // this one is the last.
    EXPECT_FALSE(IsWindow(canvas));
    EXPECT_EQ(chart->Release(), 0u);
}

// Windows' own switch for animations inside windows, set for one test and put back.
class ClientAreaAnimation {
public:
    static constexpr UINT kGet = 0x1042; // SPI_GETCLIENTAREAANIMATION
    static constexpr UINT kSet = 0x1043; // SPI_SETCLIENTAREAANIMATION
    ClientAreaAnimation() { known_ = SystemParametersInfoW(kGet, 0, &before_, 0) != FALSE; }
    ~ClientAreaAnimation() {
        if (known_)
            Set(before_ != FALSE);
    }
    bool Known() const { return known_; }
    static bool Set(bool on) {
        return SystemParametersInfoW(kSet, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(on)),
                                     0) != FALSE;
    }

private:
    BOOL before_ = TRUE;
    bool known_ = false;
};

// The spin turns the chart in once where Windows wants animations; the same chart made
// anew at another size (as a resize does) is shown in place.
TEST_F(ChartComponentTest, TheTransitionRunsOnceForAChartWhereWindowsWantsAnimations) {
    ClientAreaAnimation animation;
    if (!animation.Known())
        GTEST_SKIP() << "the system does not tell whether it wants animations";
    const struct {
        const char* file;
        bool wanted;
    } cases[] = {{"wanted.xml", true}, {"unwanted.xml", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(ClientAreaAnimation::Set(c.wanted));
        ASSERT_TRUE(WriteFileBytes(folder_ / c.file, kTwoPeriods));
        HWND host = Host(MovieUrl(c.file));
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(StateOf(host).animating, c.wanted ? 1 : 0);
        HWND again = Host(MovieUrl(c.file));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(StateOf(again).animating, 0);
        EXPECT_EQ(StateOf(again).chartRead, 1);
    }
}

TEST(ChartComponent, WithoutItsClassRegisteredNoHostIsMade) {
    ASSERT_TRUE(RegisterAxHostClass(GetModuleHandleW(nullptr)));
    HWND parent = CreateWindowExW(0, L"STATIC", L"p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(charts::CreateChartWindow(parent, 902, 0, RECT{0, 0, 50, 50}, ""), nullptr);
    DestroyWindow(parent);
}

TEST(ChartComponent, BackgroundColoursChangeRedAndBlue) {
    EXPECT_EQ(charts::RgbOfColorref(RGB(255, 255, 255)), 0xFFFFFFu);
    EXPECT_EQ(charts::RgbOfColorref(RGB(1, 2, 3)), 0x010203u);
    EXPECT_EQ(charts::RgbOfColorref(RGB(0xFF, 0, 0)), 0xFF0000u);
    EXPECT_EQ(charts::RgbOfColorref(0), 0u);
}

} // namespace
} // namespace tesvo
