/*
 * Checks that memberName drops an underscore, capitalises the next letter and leaves plain names
 * alone.
 */
#include "server/ContentTable.h"

#include <gtest/gtest.h>

namespace {

TEST(ContentTableTest, MemberNamesAreTheColumnsInLowerCamelCase) {
    EXPECT_EQ(server::ContentTable::memberName("monster2_diemoney"), "monster2Diemoney");
    EXPECT_EQ(server::ContentTable::memberName("id"), "id");
}

}  // namespace
