#pragma once
// The storage backends every server test runs against. SQLite works in a temporary folder;
// PostgreSQL in one throwaway cluster per test program, started on first use and stopped by a
// global test environment at the end.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "server/Storage.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/TempDir.h"

namespace nock::testing {

enum class Backend { Sqlite, Postgres };
const char* toString(Backend backend);
void PrintTo(Backend backend, std::ostream* out);  // failures say "GetParam() = SQLite"

std::string backendName(const ::testing::TestParamInfo<Backend>& info);

// The running cluster, started on first use.
const PostgresCluster& postgresCluster();

// Fixture base: spec() names an empty database of the test's backend. PostgreSQL cases skip,
// with the reason, only where the `postgres` user cannot be used.
class BackendTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override;
    const std::string& spec() const { return spec_; }
    std::unique_ptr<server::Storage> open() const { return server::openStorage(spec_, 4); }

    TempDir dir_;

  private:
    std::string spec_;
};

#define NOCK_ALL_BACKENDS(suite)                                                                 \
    INSTANTIATE_TEST_SUITE_P(                                                                    \
        AllBackends, suite,                                                                      \
        ::testing::Values(::nock::testing::Backend::Sqlite, ::nock::testing::Backend::Postgres), \
        ::nock::testing::backendName)

}  // namespace nock::testing
