#include "server/FinishedAnswers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace servertest {
namespace {

using server::AnswerVersion;
using server::FinishedAnswers;

FinishedAnswers::Body body(std::size_t size, char fill) {
    return std::make_shared<const std::string>(size, fill);
}

std::string request(int n) {
    return "/tflevelmonster?page=" + std::to_string(n);
}

TEST(FinishedAnswersTest, StaysWithinItsBytesDroppingTheLeastRecentlyUsedFirst) {
    const std::size_t each = request(10).size() + 1000 + FinishedAnswers::kEntryCost;
    FinishedAnswers answers(each * 5);
    const AnswerVersion version{3, 0};
    answers.keep(request(10), version, body(1000, 'a'));
    answers.keep(request(11), version, body(1000, 'b'));
    for (int n = 12; n < 40; ++n) {
        ASSERT_NE(answers.find(request(10), version), nullptr) << "kept while it is used";
        answers.keep(request(n), version, body(1000, 'c'));
        EXPECT_LE(answers.bytes(), answers.maxBytes());
    }
    EXPECT_EQ(answers.size(), 5u);
    EXPECT_EQ(*answers.find(request(10), version), std::string(1000, 'a'));
    EXPECT_EQ(answers.find(request(11), version), nullptr);
    EXPECT_EQ(answers.find(request(20), version), nullptr);
    EXPECT_NE(answers.find(request(39), version), nullptr);

    answers.keep(request(99), version, body(each * 5, 'd'));
    EXPECT_EQ(answers.find(request(99), version), nullptr) << "larger than the whole bound";
    EXPECT_LE(answers.bytes(), answers.maxBytes());
}

TEST(FinishedAnswersTest, ABodyAnswersOnlyTheVersionItWasMadeAtAndANewerOneReplacesIt) {
    FinishedAnswers answers(1 << 20);
    answers.keep(request(1), {3, 0}, body(10, 'a'));
    EXPECT_EQ(answers.find(request(1), {4, 0}), nullptr);
    EXPECT_EQ(answers.find(request(1), {3, 1}), nullptr);
    answers.keep(request(1), {4, 0}, body(20, 'b'));
    EXPECT_EQ(answers.find(request(1), {3, 0}), nullptr);
    EXPECT_EQ(*answers.find(request(1), {4, 0}), std::string(20, 'b'));
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.bytes(), request(1).size() + 20 + FinishedAnswers::kEntryCost);
}

}  // namespace
}  // namespace servertest
