#include "server/FinishedAnswers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace servertest {
namespace {

using server::AnswerVersion;
using server::FinishedAnswers;

FinishedAnswers::Kept kept(std::size_t size, char fill, AnswerVersion version = {3, 0}) {
    return {std::nullopt, version, std::make_shared<const std::string>(size, fill)};
}

std::string request(int n) {
    return "/tflevelmonster?page=" + std::to_string(n);
}

TEST(FinishedAnswersTest, StaysWithinItsBytesDroppingTheLeastRecentlyUsedFirst) {
    const std::size_t each = request(10).size() + 1000 + FinishedAnswers::kEntryCost;
    FinishedAnswers answers(each * 5);
    answers.keep(request(10), kept(1000, 'a'));
    answers.keep(request(11), kept(1000, 'b'));
    for (int n = 12; n < 40; ++n) {
        ASSERT_TRUE(answers.find(request(10))) << "kept while it is used";
        answers.keep(request(n), kept(1000, 'c'));
        EXPECT_LE(answers.bytes(), answers.maxBytes());
    }
    EXPECT_EQ(answers.size(), 5u);
    EXPECT_EQ(*answers.find(request(10))->body, std::string(1000, 'a'));
    EXPECT_FALSE(answers.find(request(11)));
    EXPECT_FALSE(answers.find(request(20)));
    EXPECT_TRUE(answers.find(request(39)));

    answers.keep(request(99), kept(each * 5, 'd'));
    EXPECT_FALSE(answers.find(request(99))) << "larger than the whole bound";
    EXPECT_LE(answers.bytes(), answers.maxBytes());
}

TEST(FinishedAnswersTest, OneEntryARequestTheLastKeptReplacingTheOneBefore) {
    FinishedAnswers answers(1 << 20);
    answers.keep(request(1), kept(10, 'a', {3, 0}));
    answers.keep(request(1), {7, {4, 2}, std::make_shared<const std::string>(20, 'b')});
    const auto found = answers.find(request(1));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->version, (AnswerVersion{4, 2}));
    EXPECT_EQ(found->boardPage, 7);
    EXPECT_EQ(*found->body, std::string(20, 'b'));
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.bytes(), request(1).size() + 20 + FinishedAnswers::kEntryCost);
}

}  // namespace
}  // namespace servertest
