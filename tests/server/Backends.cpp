/*
 * Picks the database each parameterized test runs on and shares one PostgreSQL cluster among them.
 * SetUp() turns the test's parameter into spec_, which is either a file in the test's own folder
 * or the cluster's url. The first PostgreSQL case builds the cluster, and the environment's
 * TearDown destroys it after the last test.
 */
#include "tests/server/Backends.h"

namespace nock::testing {
namespace {

std::unique_ptr<PostgresCluster>& clusterSlot() {
    static std::unique_ptr<PostgresCluster> cluster;
    return cluster;
}

class ClusterEnvironment : public ::testing::Environment {
  public:
    void TearDown() override { clusterSlot().reset(); }
};

// gtest owns the environment it is given.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ClusterEnvironment);  // NOLINT(cppcoreguidelines-owning-memory)

}  // namespace

const char* toString(Backend backend) {
    return backend == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

void PrintTo(Backend backend, std::ostream* out) {
    *out << toString(backend);
}

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return toString(info.param);
}

const PostgresCluster& postgresCluster() {
    auto& cluster = clusterSlot();
    if (!cluster) cluster = std::make_unique<PostgresCluster>();
    return *cluster;
}

void BackendTest::SetUp() {
    if (GetParam() == Backend::Sqlite) {
        spec_ = "sqlite:" + (dir_.path() / "test.db").string();
        return;
    }
    const PostgresCluster& cluster = postgresCluster();
    // Asked before available(): both macros leave SetUp(), and a missing user must skip where
    // another failed start fails.
    if (cluster.userMissing()) GTEST_SKIP() << "PostgreSQL backend skipped: " << cluster.reason();
    ASSERT_TRUE(cluster.available()) << "PostgreSQL cluster did not start: " << cluster.reason();
    // Earlier cases used the same cluster, so their tables must go first.
    cluster.resetSchema();
    spec_ = cluster.url();
}

}  // namespace nock::testing
