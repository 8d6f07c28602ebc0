#include "stats/MapsPresenter.h"

namespace tesvo {
namespace {

// No class is registered for the document the page needs (REGDB_E_CLASSNOTREG).
constexpr uint32_t kClassNotRegistered = 0x80040154u;
// The document object for the page could not be created (INET_E_CANNOT_INSTANTIATE_OBJECT).
constexpr uint32_t kCannotMakeDocument = 0x800C0010u;

} // namespace

MapsLayout LayOutMaps(int clientWidth, int clientHeight) {
    MapsLayout layout;
    layout.list = {0, 0, 0, clientHeight};
    layout.browser = {0, 0, clientWidth, clientHeight};
    return layout;
}

bool MeansNoPageEngine(uint32_t status) {
    return status == kClassNotRegistered || status == kCannotMakeDocument;
}

void MapsPresenter::OnOpened(MapsBrowser& browser) {
    if (!browser.Navigate(kMapsPage))
        HandOver();
}

void MapsPresenter::OnNavigateError(uint32_t status) {
    if (MeansNoPageEngine(status))
        HandOver();
}

void MapsPresenter::HandOver() {
    if (handedOver_)
        return;
    handedOver_ = true;
    outside_.OpenInDefaultBrowser(kMapsPage);
}

} // namespace tesvo
