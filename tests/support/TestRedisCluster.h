// A real Redis Cluster for tests: three masters with a replica each on free 127.0.0.1 ports, in a
// temporary folder, every redis-server stopped (by its pid) when destroyed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/RedisScoreStore.h"
#include "support/TestWorld.h"

namespace TestSupport {

class TestRedisCluster {
public:
    TestRedisCluster();
    ~TestRedisCluster();
    TestRedisCluster(const TestRedisCluster&) = delete;
    TestRedisCluster& operator=(const TestRedisCluster&) = delete;

    // Every slot is served and every master has a replica in step.
    bool Running() const { return _running; }
    const std::vector<int>& Ports() const { return _ports; }
    BrickVolley::Server::RedisAddress Address(int port) const;
    // The port of the master serving the slot, asked of any node that answers; 0 when none does.
    int MasterOf(int slot) const;
    // One command on one node: the reply's text (status, string, error or integer).
    std::string Command(int port, const std::vector<std::string>& argv) const;
    // SIGKILL, as a crash.
    void Kill(int port);

private:
    // Starts the nodes on free ports and makes them one cluster; false when a step failed.
    bool Start();
    void StopNodes();
    // Until every slot is served, the cluster says ok and every replica is in step, within the bound.
    bool WaitUntilServed(double seconds) const;

    std::unique_ptr<TempFolder> _folder;
    std::vector<int> _ports;
    std::vector<int> _pids;
    bool _running = false;
};

}  // namespace TestSupport
