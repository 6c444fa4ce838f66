// The recovery code's QR picture: small enough to read from a screen, one square per dark module.
#include <gtest/gtest.h>

#include "game/content/art/QrArt.h"
#include "game/data/RecoveryCode.h"

namespace {

TEST(QrArt, ARecoveryCodeMakesASmallCodeOfSquares) {
    const auto code = recovery_code::Encode({std::string(32, 'f'), std::string(64, '7')});
    ASSERT_TRUE(code);
    const int modules = art::QrModules(*code);
    if (modules == 0) GTEST_SKIP() << "built without a QR encoder";
    EXPECT_LE(modules, 41) << "version 6 or less: about 3 pixels a module at 148 pixels";
    const auto picture = art::QrPicture(*code, 1.0f);
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->shapes.size(), static_cast<std::size_t>(modules));  // background + dark squares
    EXPECT_LT(picture->shapes.size(), static_cast<std::size_t>(modules * modules));
}

}  // namespace
