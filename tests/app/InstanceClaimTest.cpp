#include "app/InstanceClaim.h"

#include <gtest/gtest.h>

namespace tesvo {
namespace {

TEST(InstanceClaim, TheLockFileNamesItsHolder) {
    const ClaimHolder holder{"ΓΡΑΜΜΑΤΕΙΑ-1", 4242};
    const std::string text = FormatClaimHolder(holder);
    EXPECT_EQ(text, "ΓΡΑΜΜΑΤΕΙΑ-1\r\n4242\r\n");
    const auto read = ParseClaimHolder(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->computer, "ΓΡΑΜΜΑΤΕΙΑ-1");
    EXPECT_EQ(read->processId, 4242u);
}

// A record still being written, or not one at all, names no holder.
TEST(InstanceClaim, IncompleteRecordsNameNoHolder) {
    for (const char* text : {"", "PC", "PC\r\n", "PC\r\n42", "\r\n42\r\n", "PC\r\nx\r\n",
                             "PC\r\n0\r\n", "PC\r\n99999999999\r\n"})
        EXPECT_FALSE(ParseClaimHolder(text)) << text;
}

} // namespace
} // namespace tesvo
