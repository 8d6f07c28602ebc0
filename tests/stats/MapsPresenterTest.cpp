// The maps window's decisions: its page, its layout, and when the page goes to the
// user's default web browser instead.
#include "stats/MapsPresenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesvo {
namespace {

// Keeps each address handed to the default browser, so a test can check both that the page went
// outside and how many times it did.
class RecordingOutside : public MapsOutside {
public:
    std::vector<std::string> opened;
    void OpenInDefaultBrowser(const std::string& address) override { opened.push_back(address); }
};

// Stands in for the embedded browser: it logs every address it is asked to load and answers
// Navigate with the fixed result given at construction, so false models a browser that will not
// load at all.
class ScriptedBrowser : public MapsBrowser {
public:
    explicit ScriptedBrowser(bool navigates) : navigates_(navigates) {}
    std::vector<std::string> navigated;
    bool Navigate(const std::string& address) override {
        navigated.push_back(address);
        return navigates_;
    }

private:
    bool navigates_;
};

// The page is the site plus a fixed link path; the site has to be an http address ending in a
// slash so that joining the two gives exactly one separator.
TEST(MapsPresenter, ThePageIsTheMakersLinkPageForMaps) {
    const std::string page = kMapsPage;
    const std::string site = kWebSite;
    EXPECT_EQ(page, site + "link.php?x=3100");
    EXPECT_EQ(site.rfind("http://", 0), 0u);
    EXPECT_EQ(site.back(), '/');
}

TEST(MapsPresenter, TheBrowserFillsTheClientAreaAndTheListHasNoWidth) {
    // Ordinary, zero and thin sizes all give the browser the whole area from the origin, and give
    // the list the full height but no width.
    for (const auto& [w, h] : {std::pair{1083, 752}, std::pair{0, 0}, std::pair{200, 31}}) {
        const MapsLayout layout = LayOutMaps(w, h);
        EXPECT_EQ(layout.browser, (ControlPlace{0, 0, w, h}));
        EXPECT_EQ(layout.list, (ControlPlace{0, 0, 0, h}));
    }
}

TEST(MapsPresenter, AWorkingBrowserLoadsThePageAndNothingGoesOutside) {
    RecordingOutside outside;
    ScriptedBrowser browser(true);
    MapsPresenter presenter(outside);
    presenter.OnOpened(browser);
    EXPECT_EQ(browser.navigated, std::vector<std::string>{kMapsPage});
    EXPECT_TRUE(outside.opened.empty());
    EXPECT_FALSE(presenter.HandedOver());
}

TEST(MapsPresenter, WithoutAWindowOrABrowserThePageOpensOutsideOnce) {
    RecordingOutside outside;
    MapsPresenter noWindow(outside);
    noWindow.OnWindowFailed();
    EXPECT_EQ(outside.opened, std::vector<std::string>{kMapsPage});

    // A browser whose Navigate fails and which then reports an error still sends the page outside
    // only once, and the presenter then says it has handed over.
    RecordingOutside outside2;
    ScriptedBrowser refusing(false);
    MapsPresenter noBrowser(outside2);
    noBrowser.OnOpened(refusing);
    noBrowser.OnNavigateError(0x80040154u);
    EXPECT_EQ(outside2.opened, std::vector<std::string>{kMapsPage});
    EXPECT_TRUE(noBrowser.HandedOver());
}

TEST(MapsPresenter, OnlyAMissingPageEngineSendsThePageOutsideAndOnlyOnce) {
    const struct {
        uint32_t status;
        bool outside;
    } cases[] = {
        {0x80040154u, true},  // no class for the HTML document
        {0x800C0010u, true},  // the document object could not be made
        {0x800C0008u, false}, // download failure: the site is down
        {0x800C0005u, false}, // resource not found
        {0x800C0002u, false}, // invalid address
        {0x80004004u, false}, // navigation aborted
        {0u, false},
    };
    // Each status goes twice to a fresh presenter, so an outside count of one or zero shows the
    // handover happens at most once, and only for the statuses that MeansNoPageEngine accepts in
    // the same table.
    for (const auto& c : cases) {
        RecordingOutside outside;
        ScriptedBrowser browser(true);
        MapsPresenter presenter(outside);
        presenter.OnOpened(browser);
        presenter.OnNavigateError(c.status);
        presenter.OnNavigateError(c.status); // a second frame, or a retry
        EXPECT_EQ(MeansNoPageEngine(c.status), c.outside) << std::hex << c.status;
        EXPECT_EQ(outside.opened.size(), c.outside ? 1u : 0u) << std::hex << c.status;
    }
}

} // namespace
} // namespace tesvo
