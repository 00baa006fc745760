// The portable test executable's own part. It runs the block, splitter, UTF-8,
// writer and encoder tests once more over the paths a processor without SSE2
// takes: the block code and the encoder's runs of ASCII compiled without their
// SSE2 path (PLINDAR_PORTABLE_BLOCKS), and simdjson's portable UTF-8 kernel
// chosen before any test runs.
#include "block_masks.h"

#include <gtest/gtest.h>

#include <simdjson.h>

#if defined(PLINDAR_SSE2_BLOCKS)
#error "the portable tests must be built with PLINDAR_PORTABLE_BLOCKS"
#endif

namespace {

class portableKernels : public testing::Environment {
public:
    void SetUp() override {
        const simdjson::implementation* fallback =
            simdjson::get_available_implementations()["fallback"];
        ASSERT_NE(nullptr, fallback) << "this simdjson has no portable kernel";
        simdjson::get_active_implementation() = fallback;
    }
};

[[maybe_unused]] testing::Environment* const registered =
    testing::AddGlobalTestEnvironment(new portableKernels);

TEST(PortableBuild, ChecksUtf8WithThePortableKernel) {
    EXPECT_EQ("fallback", simdjson::get_active_implementation()->name());
}

} // namespace
